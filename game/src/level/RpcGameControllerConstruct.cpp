/*
 * Starts local_construct on the target controller and does nothing when the target is null. The
 * class named by targetClass and the one in execute's unchecked cast must stay the same.
 */
#include "level/RpcGameControllerConstruct.h"

#include "level/GameController.h"

namespace {
RPC* createGameControllerConstructCall() {
    return new RpcGameControllerConstruct;
}
} // namespace

RpcClass RpcGameControllerConstruct::classRecord(0xaf993106u, &RPC::classRecord,
                                                 createGameControllerConstructCall);

RpcGameControllerConstruct::RpcGameControllerConstruct(RyxBase* target) : RPC(target, true, true, false) {
    targetClass = &GameController::classRecord;
}

void RpcGameControllerConstruct::execute() {
    if (pTarget) {
        static_cast<GameController*>(pTarget)->local_construct();
    }
}
