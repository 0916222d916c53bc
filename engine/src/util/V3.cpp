#include "util/V3.h"

#include "object/InterpolatedValue.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kLinear = 1;
} // namespace

float V3::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

float V3::squaredDistance(const V3& other) const {
    const V3 d = *this - other;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

float V3::distance(const V3& other) const {
    return std::sqrt(squaredDistance(other));
}

bool V3::isWithinRadius(const V3& other, float radius) const {
    return radius * radius > squaredDistance(other);
}

V3 V3::normalize() const {
    const float len = length();
    if (len == 0.0f) {
        return {};
    }
    return *this * (1.0f / len);
}

V3 V3::interpolate(const V3& a, const V3& b, float t, int type) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {InterpolatedValue::interpolate(type, a.x, b.x, t),
            InterpolatedValue::interpolate(type, a.y, b.y, t),
            InterpolatedValue::interpolate(type, a.z, b.z, t)};
}

V3 V3::bezier(const V3& p0, const V3& tangent0, const V3& p1, const V3& tangent1, float t) {
    const V3 control1 = p0 + tangent0;
    const V3 control2 = p1 - tangent1;
    const V3 q0 = interpolate(p0, control1, t, kLinear);
    const V3 q1 = interpolate(control1, control2, t, kLinear);
    const V3 q2 = interpolate(control2, p1, t, kLinear);
    const V3 r0 = interpolate(q0, q1, t, kLinear);
    const V3 r1 = interpolate(q1, q2, t, kLinear);
    return interpolate(r0, r1, t, kLinear);
}
