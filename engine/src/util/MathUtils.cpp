/*
 * Blends and remaps single floats and wraps angles in radians. The remaps feed an inverse blend's
 * factor into a linear one, and the clamped forms limit that factor to 0 to 1. The angle blend
 * first wraps both ends into one turn.
 */
#include "util/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace {
float clampUnit(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
} // namespace

float wrapAngle(float angle) {
    float wrapped = static_cast<float>(std::fmod(static_cast<double>(angle), static_cast<double>(kTwoPi)));
    if (wrapped < 0.0f) {
        wrapped += kTwoPi;
    }
    return wrapped;
}

float lerpClamped(float a, float b, float t) {
    return a + (b - a) * clampUnit(t);
}

float lerpEaseOut(float a, float b, float t) {
    const float rest = 1.0f - t;
    return a + (b - a) * (1.0f - rest * rest);
}

float inverseLerp(float a, float b, float x) {
    return a == b ? 0.0f : (x - a) / (b - a);
}

float inverseLerpClamped(float a, float b, float x) {
    return clampUnit(inverseLerp(a, b, x));
}

float remap(float outA, float outB, float inA, float inB, float x) {
    return outA + (outB - outA) * inverseLerp(inA, inB, x);
}

float remapClamped(float outA, float outB, float inA, float inB, float x) {
    return outA + (outB - outA) * inverseLerpClamped(inA, inB, x);
}

float lerpAngle(float a, float b, float t) {
    a = wrapAngle(a);
    b = wrapAngle(b);
    // Moving one end by a full turn leaves the two at most π apart: from 0.1 to 6.2, a becomes
    // 6.383 and the blend runs down by 0.183.
    if (b - a > kPi) {
        a += kTwoPi;
    } else if (a - b > kPi) {
        a -= kTwoPi;
    }
    return a + (b - a) * t;
}

float lerpAngleClamped(float a, float b, float t) {
    float angle = lerpAngle(a, b, t);
    // With t in 0 to 1 the blend lies between -π and 3π, so one turn is enough.
    if (angle < -kPi) {
        angle += kTwoPi;
    }
    if (angle > kPi) {
        angle -= kTwoPi;
    }
    return angle;
}
