#pragma once
#include "object/RPC.h"

#include <cstdint>

// RyxBase::rpcSetState: sets the target's state and clears its time in state, on every side,
// without onStateChange.
class RpcSetState : public RPC {
    RYX_DECLARE_RPC_CLASS()

public:
    explicit RpcSetState(RyxBase* target = nullptr, int32_t newState = 0);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    int32_t newState;
};
