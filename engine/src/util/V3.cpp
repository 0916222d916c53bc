/*
 * Measures, normalises and blends vectors. Distances build on the squared distance, and the easing
 * blend hands each component to InterpolatedValue, while the Bezier curve uses its own linear
 * steps.
 */
#include "util/V3.h"

#include "object/InterpolatedValue.h"

#include <algorithm>
#include <cmath>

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
    // Comparing squares gives the same answer without a square root.
    return radius * radius > squaredDistance(other);
}

V3 V3::normalize() const {
    const float len = length();
    // Dividing by a zero length would fill the result with NaN.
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
    // Each step is interpolate's linear curve, a + (b - a) * t with t clamped, written out.
    t = std::clamp(t, 0.0f, 1.0f);
    const auto lerp = [t](const V3& a, const V3& b) {
        return V3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    };
    // Repeated blending turns the four points into three, then two, then the one on the curve. At
    // t = 0 every step returns its first point, so the result is p0.
    const V3 control1 = p0 + tangent0;
    const V3 control2 = p1 - tangent1;
    const V3 q0 = lerp(p0, control1);
    const V3 q1 = lerp(control1, control2);
    const V3 q2 = lerp(control2, p1);
    const V3 r0 = lerp(q0, q1);
    const V3 r1 = lerp(q1, q2);
    return lerp(r0, r1);
}
