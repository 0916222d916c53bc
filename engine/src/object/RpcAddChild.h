#pragma once
#include "object/RPC.h"

// RyxBase::rpcAddChild: appends the child to the target, on every side.
class RpcAddChild : public RPC {
    RYX_DECLARE_RPC_CLASS()

public:
    explicit RpcAddChild(RyxBase* target = nullptr, RyxBase* child = nullptr);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    RyxBase* child;
};
