#pragma once
#include "object/RPC.h"

// RyxBase::rpcNetPostReplicate: runs the target's netPostReplicate, on every side.
class RpcNetPostReplicate : public RPC {
    RYX_DECLARE_RPC_CLASS()

public:
    explicit RpcNetPostReplicate(RyxBase* target = nullptr);

    void execute() override;
};
