/*
 * Holds the quad for a Vegetation until the call runs: netSerialize and the argument list both
 * work on the same quad field, which execute passes to the target's local_construct, or drops when
 * there is no target.
 */
#include "world/RpcVegetationConstruct.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"
#include "object/PropertyPointer.h"
#include "render/Quad.h"
#include "world/RpcObjectArgument.h"
#include "world/Vegetation.h"

namespace {
RPC* createVegetationConstructCall() {
    return new RpcVegetationConstruct;
}
} // namespace

RpcClass RpcVegetationConstruct::classRecord(0x7e0bf63eu, &RPC::classRecord, createVegetationConstructCall);

RpcVegetationConstruct::RpcVegetationConstruct(RyxBase* target, Quad* quad)
    : RPC(target, true, true, false), quad(quad) {
    targetClass = &Vegetation::classRecord;
}

// The base class's part goes first; this order is the packet's layout, so both ends must agree on
// it.
void RpcVegetationConstruct::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    doResourceArgument(packet, quad);
}

void RpcVegetationConstruct::addArgumentsTo(PropertyContainer* list) {
    list->addChild(
        new PropertyPointer(u"", Property::RESOURCE, reinterpret_cast<RyxBase**>(&quad), &Quad::classRecord));
}

void RpcVegetationConstruct::execute() {
    if (pTarget) {
        static_cast<Vegetation*>(pTarget)->local_construct(quad);
    }
}
