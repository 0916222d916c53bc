/*
 * Moves a vector from start to target over time; all three components share one progress value, so
 * they arrive together.
 */
#include "InterpolatedVector.h"

#include "InterpolatedValue.h"

#include <algorithm>

InterpolatedVector::InterpolatedVector(int32_t type, float speed) : speed(speed), type(type) {}

void InterpolatedVector::tick(double /*time*/, double dt) {
    // Progress keeps growing past 1 even when clamped; with speed 2 and dt 0.25, two ticks reach
    // 1.
    progress = static_cast<float>(progress + speed * dt);
    const float t = bClamp ? std::clamp(progress, 0.0f, 1.0f) : progress;
    current.x = InterpolatedValue::interpolate(type, start.x, target.x, t);
    current.y = InterpolatedValue::interpolate(type, start.y, target.y, t);
    current.z = InterpolatedValue::interpolate(type, start.z, target.z, t);
}

// Starting from the current position keeps a change of target in mid-move free of jumps.
void InterpolatedVector::setTarget(const V3& newTarget) {
    start = current;
    target = newTarget;
    progress = 0.0f;
}
