#pragma once
#include "object/RPC.h"

// GameController::applyLevelState: the entry actions of the level's current state, on every side.
class RpcApplyLevelState : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcApplyLevelState(RyxBase* target = nullptr);

    void execute() override;
};
