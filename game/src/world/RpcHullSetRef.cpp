/*
 * Sets a hull's owner through a remote call: the owner comes from the constructor or a packet, and
 * execute hands it to local_setRef.
 */
#include "world/RpcHullSetRef.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"
#include "object/PropertyPointer.h"
#include "world/Hull.h"
#include "world/RpcObjectArgument.h"
#include "world/ZynObject.h"

namespace {
RPC* createHullSetRefCall() {
    return new RpcHullSetRef;
}
} // namespace

RpcClass RpcHullSetRef::classRecord(0xefb170fdu, &RPC::classRecord, createHullSetRefCall);

RpcHullSetRef::RpcHullSetRef(RyxBase* target, ZynObject* owner)
    : RPC(target, true, true, false), owner(owner) {
    targetClass = &Hull::classRecord;
}

void RpcHullSetRef::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    // The check on reading accepts subclasses of ZynObject, such as PhysObject; an object of an
    // unrelated class becomes null.
    doObjectArgument(packet, owner);
}

void RpcHullSetRef::addArgumentsTo(PropertyContainer* list) {
    list->addChild(new PropertyPointer(u"", 0, reinterpret_cast<RyxBase**>(&owner), &ZynObject::classRecord));
}

void RpcHullSetRef::execute() {
    if (pTarget) {
        static_cast<Hull*>(pTarget)->local_setRef(owner);
    }
}
