/*
 * Carries the strength and length of a camera shake to the controller. Both values pass through
 * the packet in 16-bit float calls and then reach local_shakeCamera, unless the target is null.
 */
#include "level/RpcShakeCamera.h"

#include "level/GameController.h"
#include "level/RpcArguments.h"
#include "net/Packet.h"
#include "object/PropertyContainer.h"

namespace {
RPC* createShakeCameraCall() {
    return new RpcShakeCamera;
}
} // namespace

RpcClass RpcShakeCamera::classRecord(0x25e2f3edu, &RPC::classRecord, createShakeCameraCall);

RpcShakeCamera::RpcShakeCamera(RyxBase* target, float amplitude, float duration)
    : RPC(target, false, true, false), amplitude(amplitude), duration(duration) {
    targetClass = &GameController::classRecord;
}

void RpcShakeCamera::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    // Amplitude before duration, as in the argument list and in local_shakeCamera; both are
    // floats, so the compiler would not notice a swap.
    packet.doFloat16(amplitude);
    packet.doFloat16(duration);
}

void RpcShakeCamera::addArgumentsTo(PropertyContainer* list) {
    addFloatArgument(list, &amplitude);
    addFloatArgument(list, &duration);
}

void RpcShakeCamera::execute() {
    if (pTarget) {
        static_cast<GameController*>(pTarget)->local_shakeCamera(amplitude, duration);
    }
}
