#pragma once
#include "object/RPC.h"

// MyRootObject::closeOverlay: the shown overlay closes, on every side.
class RpcCloseOverlay : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcCloseOverlay(RyxBase* target = nullptr);

    void execute() override;
};
