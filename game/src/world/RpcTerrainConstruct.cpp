/*
 * Builds a terrain through a remote call that carries two integers, the segment count and the
 * segment width. Both are passed to local_construct exactly as they were given or read.
 */
#include "world/RpcTerrainConstruct.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"
#include "world/Terrain.h"

namespace {
RPC* createTerrainConstructCall() {
    return new RpcTerrainConstruct;
}
} // namespace

RpcClass RpcTerrainConstruct::classRecord(0x1820693du, &RPC::classRecord, createTerrainConstructCall);

RpcTerrainConstruct::RpcTerrainConstruct(RyxBase* target, int32_t segments, int32_t segmentWidth)
    : RPC(target, true, true, false), segments(segments), segmentWidth(segmentWidth) {
    targetClass = &Terrain::classRecord;
}

void RpcTerrainConstruct::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    // Both values are plain integers, so a swapped order on one end would go unnoticed and
    // exchange count and width.
    packet.doInt(segments);
    packet.doInt(segmentWidth);
}

void RpcTerrainConstruct::addArgumentsTo(PropertyContainer* list) {
    list->addIntArgument(&segments);
    list->addIntArgument(&segmentWidth);
}

void RpcTerrainConstruct::execute() {
    if (pTarget) {
        static_cast<Terrain*>(pTarget)->local_construct(segments, segmentWidth);
    }
}
