/*
 * Deletes the target's children on server and client; a client may not start the call, and execute
 * needs a non-null target.
 */
#include "object/RpcDeleteChildren.h"

namespace {
RPC* createRpcDeleteChildren() { return new RpcDeleteChildren; }
}  // namespace

RpcClass RpcDeleteChildren::classRecord(0xae3f6255u, &RPC::classRecord, createRpcDeleteChildren);

RpcDeleteChildren::RpcDeleteChildren(RyxBase* target) : RPC(target, true, true, false) {}

void RpcDeleteChildren::execute() { pTarget->deleteChildren(); }
