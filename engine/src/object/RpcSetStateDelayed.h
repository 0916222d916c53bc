#pragma once
#include "object/RPC.h"

#include <cstdint>

// RyxBase::rpcSetStateDelayed: a state change after a delay, run by the server's state timer; the
// delay travels as a 16-bit float.
class RpcSetStateDelayed : public RPC {
    RYX_DECLARE_RPC_CLASS()

public:
    explicit RpcSetStateDelayed(RyxBase* target = nullptr, int32_t newState = 0, double delay = 0);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    int32_t newState;
    double delay;
};
