#pragma once
#include "object/RPC.h"

#include <cstdint>
#include <string>

// GameController::shakeCamera: a roll shake of the sky's and the game layer's cameras on the clients.
class RpcShakeCamera : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    RpcShakeCamera(RyxBase* target = nullptr, float amplitude = 0.0f, float duration = 0.0f);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    float amplitude;
    float duration;
};
