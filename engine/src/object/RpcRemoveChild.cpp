/*
 * Takes a child out of its parent as a replicated call; a reader accepts the child only if it
 * already hangs under the call's target.
 */
#include "object/RpcRemoveChild.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"

namespace {
RPC* createRpcRemoveChild() { return new RpcRemoveChild; }
}  // namespace

RpcClass RpcRemoveChild::classRecord(0x98af025cu, &RPC::classRecord, createRpcRemoveChild);

RpcRemoveChild::RpcRemoveChild(RyxBase* target, RyxBase* child)
    : RPC(target, true, true, false), child(child) {}

void RpcRemoveChild::netSerialize(Packet& packet) {
    // The base part goes first because the check below compares the child's parent with pTarget.
    RPC::netSerialize(packet);
    packet.doPointer2(child);
    if (packet.bWriting || packet.isCorrupt()) {
        return;
    }
    // A child from a packet must be one of the target's.
    if (!RYX_PACKET_CHECK(packet, child != NULL) || !RYX_PACKET_CHECK(packet, child->parent == pTarget)) {
        child = nullptr;
    }
}

void RpcRemoveChild::addArgumentsTo(PropertyContainer* list) { list->addObjectArgument(&child); }

void RpcRemoveChild::execute() { pTarget->removeChild(child); }
