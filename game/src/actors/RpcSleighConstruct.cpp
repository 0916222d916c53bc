/*
 * Delivers a construct call to a sleigh: execute runs local_construct on the target, cast to
 * Sleigh, and does nothing when the target is null.
 */
#include "actors/RpcSleighConstruct.h"

#include "actors/Sleigh.h"

namespace {
RPC* createSleighConstructCall() {
    return new RpcSleighConstruct;
}
} // namespace

RpcClass RpcSleighConstruct::classRecord(0x4187dca4u, &RPC::classRecord, createSleighConstructCall);

RpcSleighConstruct::RpcSleighConstruct(RyxBase* target) : RPC(target, true, true, false) {
    targetClass = &Sleigh::classRecord;
}

void RpcSleighConstruct::execute() {
    if (pTarget) {
        static_cast<Sleigh*>(pTarget)->local_construct();
    }
}
