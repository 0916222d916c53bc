/*
 * Delivers a construct call to a VegetationBend: the call object holds a target and a quad,
 * netSerialize handles the quad after the base class's part, and execute hands it to the target's
 * local_construct.
 */
#include "world/RpcVegetationBendConstruct.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"
#include "object/PropertyPointer.h"
#include "render/Quad.h"
#include "world/RpcObjectArgument.h"
#include "world/VegetationBend.h"

namespace {
RPC* createVegetationBendConstructCall() {
    return new RpcVegetationBendConstruct;
}
} // namespace

RpcClass RpcVegetationBendConstruct::classRecord(0xae3d0bb7u, &RPC::classRecord,
                                                 createVegetationBendConstructCall);

RpcVegetationBendConstruct::RpcVegetationBendConstruct(RyxBase* target, Quad* quad)
    : RPC(target, true, true, false), quad(quad) {
    targetClass = &VegetationBend::classRecord;
}

void RpcVegetationBendConstruct::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    doResourceArgument(packet, quad);
}

void RpcVegetationBendConstruct::addArgumentsTo(PropertyContainer* list) {
    list->addChild(
        new PropertyPointer(u"", Property::RESOURCE, reinterpret_cast<RyxBase**>(&quad), &Quad::classRecord));
}

void RpcVegetationBendConstruct::execute() {
    // A call without a target does nothing. The quad is passed on unchecked, so local_construct
    // may receive null, the constructor's default.
    if (pTarget) {
        static_cast<VegetationBend*>(pTarget)->local_construct(quad);
    }
}
