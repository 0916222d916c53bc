/*
 * Declares the message call and the values it holds between construction, serialization and
 * execution; its text is a copy, so the caller's string need not live on.
 */
#pragma once
#include "object/RPC.h"

#include <cstdint>
#include <string>

// GameController::setMessage: a message line on the clients.
class RpcSetMessage : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    // The text's limit in the packet.
    static constexpr int MAX_TEXT_LENGTH = 256;

    RpcSetMessage(RyxBase* target = nullptr, int32_t messenger = 0, int32_t stringId = 0,
                  const std::u16string& text = std::u16string(), float time = 0.0f);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    int32_t messenger;
    int32_t stringId;
    std::u16string text;
    float time;
};
