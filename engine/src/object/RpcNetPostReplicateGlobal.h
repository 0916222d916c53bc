#pragma once
#include "object/RPC.h"

// RyxBase::rpcNetPostReplicateGlobal: runs the target's netPostReplicateGlobal, on every side.
class RpcNetPostReplicateGlobal : public RPC {
    RYX_DECLARE_RPC_CLASS()

public:
    explicit RpcNetPostReplicateGlobal(RyxBase* target = nullptr);

    void execute() override;
};
