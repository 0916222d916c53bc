#pragma once
#include "object/RPC.h"

// ZynObject::deleteHull: destroys the object's hull, on every side.
class RpcZynObjectDeleteHull : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcZynObjectDeleteHull(RyxBase* target = nullptr);

    void execute() override;
};
