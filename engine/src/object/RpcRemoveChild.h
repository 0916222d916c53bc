#pragma once
#include "object/RPC.h"

// RyxBase::rpcRemoveChild: takes the child out of the target's child list, on every side.
class RpcRemoveChild : public RPC {
    RYX_DECLARE_RPC_CLASS()

public:
    explicit RpcRemoveChild(RyxBase* target = nullptr, RyxBase* child = nullptr);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    RyxBase* child;
};
