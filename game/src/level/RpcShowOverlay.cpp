/*
 * Hands an overlay to the root object's local_showOverlay. The overlay travels as an object
 * pointer through doPointer2, beside the target kept by the base class.
 */
#include "level/RpcShowOverlay.h"

#include "level/MyRootObject.h"
#include "level/RpcArguments.h"
#include "net/Packet.h"
#include "object/PropertyContainer.h"

namespace {
RPC* createShowOverlayCall() {
    return new RpcShowOverlay;
}
} // namespace

RpcClass RpcShowOverlay::classRecord(0xc730e76fu, &RPC::classRecord, createShowOverlayCall);

RpcShowOverlay::RpcShowOverlay(RyxBase* target, RyxBase* overlay)
    : RPC(target, true, true, false), overlay(overlay) {
    targetClass = &MyRootObject::classRecord;
}

void RpcShowOverlay::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    packet.doPointer2(overlay);
}

void RpcShowOverlay::addArgumentsTo(PropertyContainer* list) {
    addOverlayArgument(list, &overlay);
}

void RpcShowOverlay::execute() {
    if (pTarget) {
        // Only the target is checked; a null overlay is passed on as it is.
        static_cast<MyRootObject*>(pTarget)->local_showOverlay(overlay);
    }
}
