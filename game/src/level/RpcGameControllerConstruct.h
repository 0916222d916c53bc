#pragma once
#include "object/RPC.h"

// GameController::construct: a new level's layers, lists and least content, on every side.
class RpcGameControllerConstruct : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcGameControllerConstruct(RyxBase* target = nullptr);

    void execute() override;
};
