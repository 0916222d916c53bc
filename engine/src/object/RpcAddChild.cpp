#include "object/RpcAddChild.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"

namespace {
RPC* createRpcAddChild() { return new RpcAddChild; }
}  // namespace

RpcClass RpcAddChild::classRecord(0x02468b57u, &RPC::classRecord, createRpcAddChild);

RpcAddChild::RpcAddChild(RyxBase* target, RyxBase* child) : RPC(target, true, true, false), child(child) {}

void RpcAddChild::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    packet.doPointer2(child);
    if (packet.bWriting || packet.isCorrupt()) {
        return;
    }
    // A child from a packet must be free and must not make a cycle; from a peer, it must not make the
    // tree deeper than a peer may.
    if (!RYX_PACKET_CHECK(packet, child != NULL) || !RYX_PACKET_CHECK(packet, pTarget->canAdopt(child)) ||
        (packet.isChecked() && !RYX_PACKET_CHECK(packet, pTarget->staysWithinPeerDepth(child)))) {
        child = nullptr;
    }
}

void RpcAddChild::addArgumentsTo(PropertyContainer* list) { list->addObjectArgument(&child); }

void RpcAddChild::execute() { pTarget->addChild(child); }
