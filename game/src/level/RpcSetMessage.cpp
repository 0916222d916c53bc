/*
 * Carries a message line to the controller: the messenger, a string id, a text and a time. Packet
 * and argument list use the same field order, and a null target makes execute do nothing.
 */
#include "level/RpcSetMessage.h"

#include "level/GameController.h"
#include "level/RpcArguments.h"
#include "net/Packet.h"
#include "object/PropertyContainer.h"

namespace {
RPC* createSetMessageCall() {
    return new RpcSetMessage;
}
} // namespace

RpcClass RpcSetMessage::classRecord(0x500586f2u, &RPC::classRecord, createSetMessageCall);

RpcSetMessage::RpcSetMessage(RyxBase* target, int32_t messenger, int32_t stringId, const std::u16string& text,
                             float time)
    : RPC(target, false, true, false), messenger(messenger), stringId(stringId), text(text), time(time) {
    targetClass = &GameController::classRecord;
}

void RpcSetMessage::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    // The base class's part comes first; a field added here changes the packet's layout.
    packet.doInt(messenger);
    packet.doInt(stringId);
    packet.doUString(text, MAX_TEXT_LENGTH);
    packet.doFloat16(time);
}

void RpcSetMessage::addArgumentsTo(PropertyContainer* list) {
    list->addIntArgument(&messenger);
    list->addIntArgument(&stringId);
    addStringArgument(list, &text);
    addFloatArgument(list, &time);
}

void RpcSetMessage::execute() {
    if (pTarget) {
        // local_setMessage takes the time before the text, the reverse of this class's
        // constructor.
        static_cast<GameController*>(pTarget)->local_setMessage(messenger, stringId, time, text);
    }
}
