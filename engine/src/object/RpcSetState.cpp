/*
 * Replicates a state number; the factory's default of 0 stands only until netSerialize reads the
 * real one, and execute passes it to local_rpcSetState, which calls no state change handler.
 */
#include "object/RpcSetState.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"

namespace {
RPC* createRpcSetState() { return new RpcSetState; }
}  // namespace

RpcClass RpcSetState::classRecord(0x21ae2a05u, &RPC::classRecord, createRpcSetState);

RpcSetState::RpcSetState(RyxBase* target, int32_t newState)
    : RPC(target, true, true, false), newState(newState) {}

void RpcSetState::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    packet.doInt(newState);
}

void RpcSetState::addArgumentsTo(PropertyContainer* list) { list->addIntArgument(&newState); }

void RpcSetState::execute() { pTarget->local_rpcSetState(newState); }
