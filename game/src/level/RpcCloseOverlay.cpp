/*
 * Closes the shown overlay through the target root object's local_closeOverlay. The target is the
 * only input, and a null one ends the call quietly.
 */
#include "level/RpcCloseOverlay.h"

#include "level/MyRootObject.h"

namespace {
RPC* createCloseOverlayCall() {
    return new RpcCloseOverlay;
}
} // namespace

RpcClass RpcCloseOverlay::classRecord(0x71539314u, &RPC::classRecord, createCloseOverlayCall);

RpcCloseOverlay::RpcCloseOverlay(RyxBase* target) : RPC(target, true, true, false) {
    targetClass = &MyRootObject::classRecord;
}

void RpcCloseOverlay::execute() {
    if (pTarget) {
        static_cast<MyRootObject*>(pTarget)->local_closeOverlay();
    }
}
