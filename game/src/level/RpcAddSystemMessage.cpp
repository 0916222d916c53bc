/*
 * Carries a text and a flag to the root object's local_addSystemMessage. The factory makes the
 * call with default arguments, netSerialize passes both fields through the packet, and execute
 * does nothing when the target is null.
 */
#include "level/RpcAddSystemMessage.h"

#include "level/MyRootObject.h"
#include "level/RpcArguments.h"
#include "net/Packet.h"
#include "object/PropertyContainer.h"

namespace {
RPC* createAddSystemMessageCall() {
    return new RpcAddSystemMessage;
}
} // namespace

RpcClass RpcAddSystemMessage::classRecord(0x58a6fe57u, &RPC::classRecord, createAddSystemMessageCall);

RpcAddSystemMessage::RpcAddSystemMessage(RyxBase* target, const std::u16string& text, bool flag)
    : RPC(target, false, true, false), text(text), flag(flag) {
    targetClass = &MyRootObject::classRecord;
}

void RpcAddSystemMessage::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    // The order of these lines is the packet's layout, and the length limit belongs to it.
    packet.doUString(text, MAX_TEXT_LENGTH);
    packet.doBool(flag);
}

void RpcAddSystemMessage::addArgumentsTo(PropertyContainer* list) {
    addStringArgument(list, &text);
    addBoolArgument(list, &flag);
}

void RpcAddSystemMessage::execute() {
    if (pTarget) {
        static_cast<MyRootObject*>(pTarget)->local_addSystemMessage(text, flag);
    }
}
