/*
 * Checks the three-component vector's interpolation, Bézier curve, length, distance and
 * normalisation. The curve is tested in three ways: against worked points, against the Bernstein
 * polynomial within a tolerance, and against repeated linear interpolation bit for bit. The last
 * is the strictest, so a rearranged formula can pass the first two and still fail it.
 */
#include "util/V3.h"

#include "core/ErrorManager.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

void expectNear(const V3& actual, const V3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(V3, InterpolateClampsProgressAndUsesTheCurve) {
    const V3 origin;
    const V3 ten(10.0f, 0.0f, 0.0f);
    EXPECT_EQ(V3::interpolate(origin, ten, 1.5f, 1), ten);
    EXPECT_EQ(V3::interpolate(origin, ten, -0.5f, 1), origin);
    // Curve type 3 has covered 0.75 of the way at half progress, so 4, 8 and -4 become 3, 6 and
    // -3.
    EXPECT_EQ(V3::interpolate(origin, V3(4.0f, 8.0f, -4.0f), 0.5f, 3), V3(3.0f, 6.0f, -3.0f));
    // Type 0 holds the start, as the scalar form does.
    EXPECT_EQ(V3::interpolate(ten, origin, 0.5f, 0), ten);
}

TEST(V3, InterpolateWithAnUnknownTypeIsFatal) {
    // Has to be in scope before the call, so that the fatal error arrives as an exception that
    // EXPECT_THROW can see.
    ScopedFatalErrorCatcher catcher;
    EXPECT_THROW(V3::interpolate(V3(), V3(1.0f, 1.0f, 1.0f), 0.5f, 18), FatalError);
}

TEST(V3, BezierWithZeroTangentsEasesAlongTheLine) {
    const V3 p0(0.0f, 0.0f, 2.0f);
    const V3 p1(8.0f, 16.0f, 2.0f);
    const V3 none;
    // 3t² - 2t³ of the way: 0.15625 at t = 0.25, a half at t = 0.5.
    EXPECT_EQ(V3::bezier(p0, none, p1, none, 0.25f), V3(1.25f, 2.5f, 2.0f));
    EXPECT_EQ(V3::bezier(p0, none, p1, none, 0.5f), V3(4.0f, 8.0f, 2.0f));
    // Progress outside 0..1 stops at the end points; the curve is not extended.
    EXPECT_EQ(V3::bezier(p0, none, p1, none, -1.0f), p0);
    EXPECT_EQ(V3::bezier(p0, none, p1, none, 2.0f), p1);
}

TEST(V3, BezierFollowsTheBernsteinForm) {
    const V3 p0(1.0f, 2.0f, 0.0f);
    const V3 tangent0(3.0f, 0.0f, 1.0f);
    const V3 p1(-4.0f, 6.0f, 2.0f);
    const V3 tangent1(0.0f, -5.0f, 1.0f);
    // The inner control points are the start plus its tangent and the end minus its tangent. The
    // tangents count in full, without the factor of one third used in the Hermite form.
    const V3 c1 = p0 + tangent0;
    const V3 c2 = p1 - tangent1;
    for (float t : {0.1f, 0.3f, 0.6f, 0.85f}) {
        const float u = 1.0f - t;
        const auto bernstein = [&](float a, float b, float c, float d) {
            return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
        };
        // The polynomial rounds differently from the curve's own arithmetic, hence a tolerance.
        expectNear(V3::bezier(p0, tangent0, p1, tangent1, t),
                   V3(bernstein(p0.x, c1.x, c2.x, p1.x), bernstein(p0.y, c1.y, c2.y, p1.y),
                      bernstein(p0.z, c1.z, c2.z, p1.z)),
                   1e-5f);
    }
}

// De Casteljau by linear interpolate, step by step: the curve gives the same bits, t clamped as each
// step clamps it.
TEST(V3, BezierIsTheChainOfLinearInterpolations) {
    const V3 p0(1.3f, -2.7f, 0.1f);
    const V3 tangent0(33.1f, 0.7f, -1.9f);
    const V3 p1(-41.9f, 6.3f, 2.2f);
    const V3 tangent1(0.3f, -55.7f, 1.1f);
    const auto chain = [&](float t) {
        const V3 c1 = p0 + tangent0;
        const V3 c2 = p1 - tangent1;
        // Four control points give three points, these give two, and the last blend gives the
        // point on the curve.
        const V3 q0 = V3::interpolate(p0, c1, t, 1);
        const V3 q1 = V3::interpolate(c1, c2, t, 1);
        const V3 q2 = V3::interpolate(c2, p1, t, 1);
        return V3::interpolate(V3::interpolate(q0, q1, t, 1), V3::interpolate(q1, q2, t, 1), t, 1);
    };
    for (float t : {-0.5f, 0.0f, 0.013f, 0.3f, 0.333333f, 0.7071f, 0.9921875f, 1.0f, 3.0f}) {
        const V3 curve = V3::bezier(p0, tangent0, p1, tangent1, t);
        const V3 expected = chain(t);
        // Comparing bytes also tells 0.0 from -0.0, which == treats as equal.
        EXPECT_EQ(std::memcmp(&curve, &expected, sizeof curve), 0) << t;
    }
}

TEST(V3, LengthDistanceAndRadius) {
    EXPECT_EQ(V3(1.0f, 2.0f, -2.0f).length(), 3.0f);
    EXPECT_EQ(V3(1.0f, 1.0f, 1.0f).distance(V3(4.0f, 5.0f, 1.0f)), 5.0f);
    const V3 a(1.0f, 1.0f, 0.0f);
    const V3 b(4.0f, 5.0f, 0.0f);
    // The test is strict: the offsets 3 and 4 give a distance of exactly 5, which is not within a
    // radius of 5.
    EXPECT_FALSE(a.isWithinRadius(b, 5.0f));
    EXPECT_TRUE(a.isWithinRadius(b, 5.001f));
}

TEST(V3, NormalizeReturnsAUnitVectorAndKeepsTheZeroVector) {
    const V3 v(0.0f, 3.0f, -4.0f);
    expectNear(v.normalize(), V3(0.0f, 0.6f, -0.8f), 1e-7f);
    // normalize works on a copy and leaves its object alone. The zero vector has no direction and
    // would mean a division by zero, so it comes back unchanged.
    EXPECT_EQ(v, V3(0.0f, 3.0f, -4.0f));
    EXPECT_EQ(V3().normalize(), V3());
}

} // namespace
