/*
 * Eases x, y and z with one shared progress and curve type, from the position held when setTarget
 * was called.
 */
#include "object/InterpolatedVector.h"

#include "core/ErrorManager.h"
#include "net/Packet.h"
#include "object/InterpolatedValue.h"

#include <algorithm>

InterpolatedVector::InterpolatedVector(int32_t type, float speed) : speed(speed), type(type) {}

void InterpolatedVector::tick(double /*time*/, double dt) {
    progress = static_cast<float>(progress + speed * dt);
    // Progress 0.9 with speed 2 and dt 0.1 is stored as 1.1, while the clamped t is 1.
    const float t = bClamp ? std::clamp(progress, 0.0f, 1.0f) : progress;
    current.x = InterpolatedValue::interpolate(type, start.x, target.x, t);
    current.y = InterpolatedValue::interpolate(type, start.y, target.y, t);
    current.z = InterpolatedValue::interpolate(type, start.z, target.z, t);
}

void InterpolatedVector::setTarget(const V3& newTarget) {
    // Starting from current avoids a jump when a move is redirected halfway.
    start = current;
    target = newTarget;
    progress = 0.0f;
}

void InterpolatedVector::netSerializeCompact(Packet& packet) {
    // Both sides run this same sequence, so the field order is the wire format; current follows at
    // the receiver's next tick.
    RyxBase::netSerializeCompact(packet);
    packet.doFloat16(start.x);
    packet.doFloat16(start.y);
    start.z = 0;
    packet.doFloat16(target.x);
    packet.doFloat16(target.y);
    target.z = 0;
    packet.doFloat16(progress);
}

void InterpolatedVector::addPropertiesTo(PropertyContainer*) { RYX_ERROR(u"Unimplemented."); }
