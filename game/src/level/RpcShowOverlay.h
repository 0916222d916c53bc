#pragma once
#include "object/RPC.h"

#include <cstdint>
#include <string>

// MyRootObject::showOverlay: the overlay becomes the one shown over the level, on every side.
class RpcShowOverlay : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    RpcShowOverlay(RyxBase* target = nullptr, RyxBase* overlay = nullptr);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    RyxBase* overlay;
};
