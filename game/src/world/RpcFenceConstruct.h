#pragma once
#include "object/RPC.h"

// Fence::construct: the straight two-point path, on every side.
class RpcFenceConstruct : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcFenceConstruct(RyxBase* target = nullptr);

    void execute() override;
};
