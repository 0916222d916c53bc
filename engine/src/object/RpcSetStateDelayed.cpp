/*
 * Replicates a state number and a delay, which execute passes on together to the target's
 * local_rpcSetStateDelayed.
 */
#include "object/RpcSetStateDelayed.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"

namespace {
RPC* createRpcSetStateDelayed() { return new RpcSetStateDelayed; }
}  // namespace

RpcClass RpcSetStateDelayed::classRecord(0x7b13321bu, &RPC::classRecord, createRpcSetStateDelayed);

RpcSetStateDelayed::RpcSetStateDelayed(RyxBase* target, int32_t newState, double delay)
    : RPC(target, true, true, false), newState(newState), delay(delay) {}

void RpcSetStateDelayed::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    packet.doInt(newState);
    float quantized = static_cast<float>(delay);
    packet.doFloat16(quantized);
    // Only a reader takes over the rounded value; the writer keeps its full double, so the two
    // sides can hold slightly different delays.
    if (!packet.bWriting) {
        delay = quantized;
    }
}

void RpcSetStateDelayed::addArgumentsTo(PropertyContainer* list) {
    list->addIntArgument(&newState);
    list->addDoubleArgument(&delay);
}

void RpcSetStateDelayed::execute() { pTarget->local_rpcSetStateDelayed(newState, delay); }
