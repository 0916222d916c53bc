#pragma once
#include "object/RPC.h"

// ContextHowToPlay::build: the pages' fixed parts, on every side.
class RpcContextHowToPlayBuild : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcContextHowToPlayBuild(RyxBase* target = nullptr);
    void execute() override;
};
