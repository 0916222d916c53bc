#pragma once
#include "object/RPC.h"

#include <cstdint>

// RootObject::seedRandom: seeds the current role's MT19937 state, on every side that runs it.
class RpcSeedRandom : public RPC {
    RYX_DECLARE_RPC_CLASS()

public:
    explicit RpcSeedRandom(RyxBase* target = nullptr, uint32_t seed = 0);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    uint32_t seed;
};
