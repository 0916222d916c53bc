/*
 * Builds a terrain decoration through a remote call that mixes three kinds of argument: a world
 * object, a resource and two integers. netSerialize moves them through a packet, addArgumentsTo
 * exposes them in the same order, and execute hands them to local_construct.
 */
#include "world/RpcTerrainDecoConstruct.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "render/Quad.h"
#include "world/RpcObjectArgument.h"
#include "world/Terrain.h"
#include "world/TerrainDeco.h"

namespace {
RPC* createTerrainDecoConstructCall() {
    return new RpcTerrainDecoConstruct;
}
} // namespace

RpcClass RpcTerrainDecoConstruct::classRecord(0x6a482018u, &RPC::classRecord, createTerrainDecoConstructCall);

RpcTerrainDecoConstruct::RpcTerrainDecoConstruct(RyxBase* target, Terrain* terrain, Quad* quad,
                                                 int32_t segments, int32_t flags)
    : RPC(target, true, true, false), terrain(terrain), quad(quad), segments(segments), flags(flags) {
    targetClass = &TerrainDeco::classRecord;
}

void RpcTerrainDecoConstruct::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    // The terrain and the quad take different helpers because one is an object and the other a
    // resource. Either can read back as null, and execute passes it on unchanged.
    doObjectArgument(packet, terrain);
    doResourceArgument(packet, quad);
    packet.doInt(segments);
    packet.doInt(flags);
}

void RpcTerrainDecoConstruct::addArgumentsTo(PropertyContainer* list) {
    list->addChild(new PropertyPointer(u"", 0, reinterpret_cast<RyxBase**>(&terrain), &Terrain::classRecord));
    list->addChild(
        new PropertyPointer(u"", Property::RESOURCE, reinterpret_cast<RyxBase**>(&quad), &Quad::classRecord));
    // The integers follow the pointers here as they do in the packet and in local_construct.
    list->addIntArgument(&segments);
    list->addIntArgument(&flags);
}

void RpcTerrainDecoConstruct::execute() {
    if (pTarget) {
        static_cast<TerrainDeco*>(pTarget)->local_construct(terrain, quad, segments, flags);
    }
}
