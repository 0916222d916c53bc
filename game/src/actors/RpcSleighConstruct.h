#pragma once
#include "object/RPC.h"

// Sleigh::construct: the seat hull and the back part, on every side.
class RpcSleighConstruct : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcSleighConstruct(RyxBase* target = nullptr);

    void execute() override;
};
