/*
 * Runs local_createHull on a ZynObject target and does nothing without one; having no arguments,
 * it leaves netSerialize and the argument list to RPC.
 */
#include "world/RpcZynObjectCreateHull.h"

#include "world/ZynObject.h"

namespace {
RPC* createZynObjectCreateHullCall() {
    return new RpcZynObjectCreateHull;
}
} // namespace

RpcClass RpcZynObjectCreateHull::classRecord(0x650f02f6u, &RPC::classRecord, createZynObjectCreateHullCall);

RpcZynObjectCreateHull::RpcZynObjectCreateHull(RyxBase* target) : RPC(target, true, true, false) {
    targetClass = &ZynObject::classRecord;
}

void RpcZynObjectCreateHull::execute() {
    if (pTarget) {
        static_cast<ZynObject*>(pTarget)->local_createHull();
    }
}
