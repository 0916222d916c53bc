#include "object/RpcNetDelete.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"
#include "object/RootObject.h"

namespace {
RPC* createRpcNetDelete() { return new RpcNetDelete; }
}  // namespace

RpcClass RpcNetDelete::classRecord(0x4472ef3au, &RPC::classRecord, createRpcNetDelete);

RpcNetDelete::RpcNetDelete(RyxBase* target, RyxBase* object)
    : RPC(target, true, true, false), object(object) {
    targetClass = &RootObject::classRecord;
}

void RpcNetDelete::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    packet.doPointer2(object);
    if (packet.bWriting || packet.isCorrupt() || !object) {
        return;
    }
    // A root holds the tree up; deleting one from a packet would pull the tree away under the role.
    if (!RYX_PACKET_CHECK(packet, !object->getClass()->isKindOf(&RootObject::classRecord))) {
        object = nullptr;
    }
}

void RpcNetDelete::addArgumentsTo(PropertyContainer* list) { list->addObjectArgument(&object); }

void RpcNetDelete::execute() { static_cast<RootObject*>(pTarget)->local_netDelete(object); }
