#include "object/InterpolatedValue.h"

#include "core/ErrorManager.h"
#include "net/Packet.h"
#include "util/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// A / 2π with the single-precision 2π, for the wave amplitudes A = 0.25, 0.5, 0.75 and 1.
constexpr double kWaveAmplitudes[] = {0.03978873466575142, 0.07957746933150284, 0.11936620399725427,
                                      0.15915493866300567};

long double extended(float value) {
    return value;
}

// The argument is formed in extended precision and rounded once to single precision.
float sineOf(long double argument) {
    return static_cast<float>(std::sin(static_cast<double>(static_cast<float>(argument))));
}

// t plus a sine wave over one full turn, shifted by phase.
float waveCurve(float t, double amplitude, float phase) {
    return static_cast<float>(t + amplitude * sineOf(extended(t) * kTwoPi + phase));
}

// f(t) of the types 1 to 17.
float easingCurve(int32_t type, float t) {
    switch (type) {
    case 1:
        return t;
    case 2:
        return t * t;
    case 3:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case 4:
        return sineOf(extended(t) * kHalfPi);
    case 5:
        return 1.0f + sineOf(extended(t) * kHalfPi + kThreeHalfPi);
    case 6:
        return 0.5f + 0.5f * sineOf(extended(t) * kPi + kThreeHalfPi);
    case 7:
        return sineOf(extended(t) * kPi);
    case 8:
        return t < 0.5f ? 2.0f * t : 2.0f * (1.0f - t);
    case 9:
        return 1.0f - (1.0f - 2.0f * t) * (1.0f - 2.0f * t);
    case 10:
    case 11:
    case 12:
    case 13:
        return waveCurve(t, kWaveAmplitudes[type - 10], 0.0f);
    default: // 14 to 17
        return waveCurve(t, kWaveAmplitudes[type - 14], kPi);
    }
}

// Steps by 2π while the gap to reference exceeds π; stops when a step no longer changes the value
// (an infinite or huge angle), which would otherwise loop forever.
float unwrapNear(float angle, float reference) {
    while (angle - reference > kPi) {
        const float stepped = angle - kTwoPi;
        if (stepped == angle) {
            return angle;
        }
        angle = stepped;
    }
    while (angle - reference < -kPi) {
        const float stepped = angle + kTwoPi;
        if (stepped == angle) {
            return angle;
        }
        angle = stepped;
    }
    return angle;
}

} // namespace

InterpolatedValue::InterpolatedValue(int32_t type, float speed, bool bAngle)
    : speed(speed), type(type), bAngle(bAngle) {}

float InterpolatedValue::interpolate(int32_t type, float a, float b, float t) {
    if (type < 0 || type > LAST_TYPE) {
        RYX_ERROR(u"Unknown InterpolatedValue type (%d)", type);
    }
    if (type == 0) {
        return a;
    }
    return a + (b - a) * easingCurve(type, t);
}

void InterpolatedValue::tick(double /*time*/, double dt) {
    progress = static_cast<float>(progress + speed * dt);
    if (bAngle && progress >= 1.0f) {
        // Arrived: the value rests on the wrapped angle, so the next move starts from it.
        target = wrapAngle(target);
    }
    if (bClamp) {
        progress = std::clamp(progress, 0.0f, 1.0f);
    }
    current = interpolate(type, start, target, progress);
}

void InterpolatedValue::setTarget(float newTarget, float newSpeed) {
    if (newSpeed > 0.0f) {
        speed = newSpeed;
    }
    start = current;
    if (bAngle) {
        newTarget = wrapAngle(newTarget);
        if (newTarget - current > kPi) {
            newTarget -= kTwoPi;
        } else if (newTarget - current < -kPi) {
            newTarget += kTwoPi;
        }
    }
    target = newTarget;
    progress = 0.0f;
}

void InterpolatedValue::changeTarget(float newTarget) {
    target = bAngle ? unwrapNear(newTarget, target) : newTarget;
}

void InterpolatedValue::setValue(float v) {
    if (bAngle) {
        v = wrapAngle(v);
    }
    current = start = target = v;
    progress = 0.0f;
}

void InterpolatedValue::netSerializeCompact(Packet& packet) {
    RyxBase::netSerializeCompact(packet);
    packet.doFloat16(speed);
    packet.doFloat16(start);
    packet.doFloat16(target);
    packet.doFloat16(progress);
}

void InterpolatedValue::netSerializeWithType(Packet& packet) {
    netSerializeCompact(packet);
    int32_t sentType = packet.bWriting ? type : 0;
    packet.doInt(sentType);
    // A type without a curve would stop the program at the next tick.
    if (!packet.bWriting && RYX_PACKET_CHECK(packet, sentType >= 0 && sentType <= LAST_TYPE)) {
        type = sentType;
    }
}

void InterpolatedValue::addPropertiesTo(PropertyContainer*) { RYX_ERROR(u"Unimplemented."); }
