/*
 * Runs Fence's local_construct as a remote call without arguments, leaving serialization to the
 * RPC base and skipping a null target.
 */
#include "world/RpcFenceConstruct.h"

#include "world/Fence.h"

namespace {
RPC* createFenceConstructCall() {
    return new RpcFenceConstruct;
}
} // namespace

RpcClass RpcFenceConstruct::classRecord(0xd4d5e7c9u, &RPC::classRecord, createFenceConstructCall);

RpcFenceConstruct::RpcFenceConstruct(RyxBase* target) : RPC(target, true, true, false) {
    targetClass = &Fence::classRecord;
}

void RpcFenceConstruct::execute() {
    if (pTarget) {
        static_cast<Fence*>(pTarget)->local_construct();
    }
}
