#pragma once
#include "object/RPC.h"

// ContextStatistics::build: the page from the running level's record, on every side.
class RpcContextStatisticsBuild : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcContextStatisticsBuild(RyxBase* target = nullptr);
    void execute() override;
};
