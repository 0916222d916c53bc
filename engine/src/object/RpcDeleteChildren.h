#pragma once
#include "object/RPC.h"

// RyxBase::rpcDeleteChildren: deletes every child of the target, on every side.
class RpcDeleteChildren : public RPC {
    RYX_DECLARE_RPC_CLASS()

public:
    explicit RpcDeleteChildren(RyxBase* target = nullptr);

    void execute() override;
};
