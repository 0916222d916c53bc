#include "world/RpcHullSetRef.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"
#include "object/PropertyPointer.h"
#include "world/Hull.h"
#include "world/ZynObject.h"

namespace {
RPC* createCall() {
    return new RpcHullSetRef;
}
} // namespace

RpcClass RpcHullSetRef::classRecord(0xefb170fdu, &RPC::classRecord, createCall);

RpcHullSetRef::RpcHullSetRef(RyxBase* target, ZynObject* owner)
    : RPC(target, true, true, false), owner(owner) {
    targetClass = &Hull::classRecord;
}

void RpcHullSetRef::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    RyxBase* object = owner;
    packet.doPointer2(object);
    if (!packet.bWriting && object &&
        !RYX_PACKET_CHECK(packet, object->getClass()->isKindOf(&ZynObject::classRecord))) {
        object = nullptr;
    }
    owner = static_cast<ZynObject*>(object);
}

void RpcHullSetRef::addArgumentsTo(PropertyContainer* list) {
    list->addChild(new PropertyPointer(u"", 0, reinterpret_cast<RyxBase**>(&owner), &ZynObject::classRecord));
}

void RpcHullSetRef::execute() {
    if (pTarget) {
        static_cast<Hull*>(pTarget)->local_setRef(owner);
    }
}
