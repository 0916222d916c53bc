/*
 * Forwards a replicated call that has no arguments of its own, so the packet form is the inherited
 * one.
 */
#include "object/RpcNetPostReplicate.h"

namespace {
RPC* createRpcNetPostReplicate() { return new RpcNetPostReplicate; }
}  // namespace

RpcClass RpcNetPostReplicate::classRecord(0x67719ab0u, &RPC::classRecord, createRpcNetPostReplicate);

RpcNetPostReplicate::RpcNetPostReplicate(RyxBase* target) : RPC(target, true, true, false) {}

void RpcNetPostReplicate::execute() { pTarget->netPostReplicate(); }
