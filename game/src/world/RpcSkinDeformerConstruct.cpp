/*
 * Builds a skin deformer from a reference quad through a remote call. The quad is stored by the
 * constructor or read from a packet, then passed to local_construct.
 */
#include "world/RpcSkinDeformerConstruct.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"
#include "object/PropertyPointer.h"
#include "render/Quad.h"
#include "world/RpcObjectArgument.h"
#include "world/SkinDeformer.h"

namespace {
RPC* createSkinDeformerConstructCall() {
    return new RpcSkinDeformerConstruct;
}
} // namespace

RpcClass RpcSkinDeformerConstruct::classRecord(0x6f069806u, &RPC::classRecord,
                                               createSkinDeformerConstructCall);

RpcSkinDeformerConstruct::RpcSkinDeformerConstruct(RyxBase* target, Quad* quad)
    : RPC(target, true, true, false), quad(quad) {
    targetClass = &SkinDeformer::classRecord;
}

void RpcSkinDeformerConstruct::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    // The quad is a resource and not a world object, so it needs the resource form of the helper;
    // a resource of another class reads back as null.
    doResourceArgument(packet, quad);
}

void RpcSkinDeformerConstruct::addArgumentsTo(PropertyContainer* list) {
    // The RESOURCE flag matches the way netSerialize sends the quad.
    list->addChild(
        new PropertyPointer(u"", Property::RESOURCE, reinterpret_cast<RyxBase**>(&quad), &Quad::classRecord));
}

void RpcSkinDeformerConstruct::execute() {
    if (pTarget) {
        static_cast<SkinDeformer*>(pTarget)->local_construct(quad);
    }
}
