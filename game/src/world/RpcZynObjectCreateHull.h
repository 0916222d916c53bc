#pragma once
#include "object/RPC.h"

// ZynObject::createHull: gives the object an empty hull unless it has one, on every side.
class RpcZynObjectCreateHull : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcZynObjectCreateHull(RyxBase* target = nullptr);

    void execute() override;
};
