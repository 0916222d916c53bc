/*
 * Declares the call for a system message; the constructor's arguments all have defaults, so the
 * factory can create it with none.
 */
#pragma once
#include "object/RPC.h"

#include <cstdint>
#include <string>

// MyRootObject::addSystemMessage: a system message for the clients.
class RpcAddSystemMessage : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    // The limit handed to doUString when the text goes through the packet.
    static constexpr int MAX_TEXT_LENGTH = 256;

    RpcAddSystemMessage(RyxBase* target = nullptr, const std::u16string& text = std::u16string(),
                        bool flag = false);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    std::u16string text;
    bool flag;
};
