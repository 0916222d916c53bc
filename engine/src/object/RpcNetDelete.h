#pragma once
#include "object/RPC.h"

// RootObject::netDelete: unregisters and deletes the object, on every side.
class RpcNetDelete : public RPC {
    RYX_DECLARE_RPC_CLASS()

public:
    explicit RpcNetDelete(RyxBase* target = nullptr, RyxBase* object = nullptr);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    RyxBase* object;
};
