#include "level/RpcCloseOverlay.h"

#include "level/MyRootObject.h"

namespace {
RPC* createCall() {
    return new RpcCloseOverlay;
}
} // namespace

RpcClass RpcCloseOverlay::classRecord(0x71539314u, &RPC::classRecord, createCall);

RpcCloseOverlay::RpcCloseOverlay(RyxBase* target) : RPC(target, true, true, false) {
    targetClass = &MyRootObject::classRecord;
}

void RpcCloseOverlay::execute() {
    if (pTarget) {
        static_cast<MyRootObject*>(pTarget)->local_closeOverlay();
    }
}
