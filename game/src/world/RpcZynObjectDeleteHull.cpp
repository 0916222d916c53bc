/*
 * Runs local_deleteHull on a ZynObject target; the call adds no data of its own to RPC's, and a
 * null target makes execute do nothing.
 */
#include "world/RpcZynObjectDeleteHull.h"

#include "world/ZynObject.h"

namespace {
RPC* createZynObjectDeleteHullCall() {
    return new RpcZynObjectDeleteHull;
}
} // namespace

RpcClass RpcZynObjectDeleteHull::classRecord(0x287d9c35u, &RPC::classRecord, createZynObjectDeleteHullCall);

RpcZynObjectDeleteHull::RpcZynObjectDeleteHull(RyxBase* target) : RPC(target, true, true, false) {
    targetClass = &ZynObject::classRecord;
}

void RpcZynObjectDeleteHull::execute() {
    if (pTarget) {
        static_cast<ZynObject*>(pTarget)->local_deleteHull();
    }
}
