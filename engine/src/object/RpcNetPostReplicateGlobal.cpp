/*
 * Forwards a replicated call to the target's virtual netPostReplicateGlobal, so subclasses decide
 * the effect; with no arguments to carry, the inherited packet form is enough.
 */
#include "object/RpcNetPostReplicateGlobal.h"

namespace {
RPC* createRpcNetPostReplicateGlobal() { return new RpcNetPostReplicateGlobal; }
}  // namespace

RpcClass RpcNetPostReplicateGlobal::classRecord(0x9a4605a1u, &RPC::classRecord,
                                                createRpcNetPostReplicateGlobal);

RpcNetPostReplicateGlobal::RpcNetPostReplicateGlobal(RyxBase* target) : RPC(target, true, true, false) {}

void RpcNetPostReplicateGlobal::execute() { pTarget->netPostReplicateGlobal(); }
