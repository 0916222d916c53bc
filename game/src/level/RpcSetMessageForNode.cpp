/*
 * Carries a message line together with the id of the node it is meant for. The fields match those
 * of RpcSetMessage with nodeId put in front, both in the packet and in the argument list.
 */
#include "level/RpcSetMessageForNode.h"

#include "level/GameController.h"
#include "level/RpcArguments.h"
#include "net/Packet.h"
#include "object/PropertyContainer.h"

namespace {
RPC* createSetMessageForNodeCall() {
    return new RpcSetMessageForNode;
}
} // namespace

RpcClass RpcSetMessageForNode::classRecord(0x63db844du, &RPC::classRecord, createSetMessageForNodeCall);

RpcSetMessageForNode::RpcSetMessageForNode(RyxBase* target, uint32_t nodeId, int32_t messenger,
                                           int32_t stringId, const std::u16string& text, float time)
    : RPC(target, false, true, false), nodeId(nodeId), messenger(messenger), stringId(stringId), text(text),
      time(time) {
    targetClass = &GameController::classRecord;
}

void RpcSetMessageForNode::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    // The id is unsigned and therefore goes through doDWORD, while the messenger and string id are
    // signed integers.
    packet.doDWORD(nodeId);
    packet.doInt(messenger);
    packet.doInt(stringId);
    packet.doUString(text, MAX_TEXT_LENGTH);
    packet.doFloat16(time);
}

void RpcSetMessageForNode::addArgumentsTo(PropertyContainer* list) {
    list->addDwordArgument(&nodeId);
    list->addIntArgument(&messenger);
    list->addIntArgument(&stringId);
    addStringArgument(list, &text);
    addFloatArgument(list, &time);
}

void RpcSetMessageForNode::execute() {
    if (pTarget) {
        // No id is compared here: local_setMessageForNode receives nodeId and has to decide. It
        // also takes the time before the text, unlike the constructor.
        static_cast<GameController*>(pTarget)->local_setMessageForNode(nodeId, messenger, stringId, time,
                                                                       text);
    }
}
