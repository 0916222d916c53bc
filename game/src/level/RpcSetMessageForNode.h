/*
 * Declares the message call for a single node; it holds its own copy of the text beside the node
 * id, so it does not depend on the sender's string.
 */
#pragma once
#include "object/RPC.h"

#include <cstdint>
#include <string>

// GameController::setMessageForNode: a message line on the client whose host id is nodeId.
class RpcSetMessageForNode : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    // The text's limit when netSerialize passes it to the packet.
    static constexpr int MAX_TEXT_LENGTH = 256;

    RpcSetMessageForNode(RyxBase* target = nullptr, uint32_t nodeId = 0, int32_t messenger = 0,
                         int32_t stringId = 0, const std::u16string& text = std::u16string(),
                         float time = 0.0f);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    uint32_t nodeId;
    int32_t messenger;
    int32_t stringId;
    std::u16string text;
    float time;
};
