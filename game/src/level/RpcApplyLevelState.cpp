/*
 * Runs applyLevelState on the target controller. The call adds no fields to its base and does
 * nothing when the target is null.
 */
#include "level/RpcApplyLevelState.h"

#include "level/GameController.h"

namespace {
RPC* createApplyLevelStateCall() {
    return new RpcApplyLevelState;
}
} // namespace

RpcClass RpcApplyLevelState::classRecord(0xde571ec5u, &RPC::classRecord, createApplyLevelStateCall);

RpcApplyLevelState::RpcApplyLevelState(RyxBase* target) : RPC(target, true, true, false) {
    targetClass = &GameController::classRecord;
}

void RpcApplyLevelState::execute() {
    if (pTarget) {
        static_cast<GameController*>(pTarget)->applyLevelState();
    }
}
