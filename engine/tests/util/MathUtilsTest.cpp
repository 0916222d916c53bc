/*
 * Checks the float helpers for blending, remapping and angles against worked results. Exact
 * equality is used where the chosen numbers come out exactly in binary; angle results that involve
 * 2π or decimal fractions are mostly compared with a tolerance.
 */
#include "util/MathUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(MathUtils, LinearBlendsAndTheirInverses) {
    EXPECT_EQ(lerpClamped(2.0f, 6.0f, 0.25f), 3.0f);
    EXPECT_EQ(lerpClamped(2.0f, 6.0f, -1.0f), 2.0f);
    EXPECT_EQ(lerpClamped(2.0f, 6.0f, 3.0f), 6.0f);
    // The factor is not clamped here. On the curve 1 - (1 - t)², t = 0.5 gives 0.75 of the way,
    // and t = 2 comes back to the start.
    EXPECT_EQ(lerpEaseOut(0.0f, 10.0f, 0.5f), 7.5f);
    EXPECT_EQ(lerpEaseOut(0.0f, 10.0f, 2.0f), 0.0f);

    // Equal ends have no inverse, as the division would be by zero, so the result is 0 whatever
    // the value.
    EXPECT_EQ(inverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
    EXPECT_EQ(inverseLerp(2.0f, 6.0f, 8.0f), 1.5f);
    EXPECT_EQ(inverseLerp(6.0f, 2.0f, 5.0f), 0.25f);
    EXPECT_EQ(inverseLerpClamped(2.0f, 6.0f, 8.0f), 1.0f);
    EXPECT_EQ(inverseLerpClamped(2.0f, 6.0f, 0.0f), 0.0f);
    EXPECT_EQ(inverseLerpClamped(5.0f, 5.0f, 7.0f), 0.0f);
}

TEST(MathUtils, RemapBetweenRanges) {
    EXPECT_EQ(remap(0.0f, 100.0f, 2.0f, 2.0f, 9.0f), 0.0f);
    EXPECT_EQ(remap(0.0f, 100.0f, 0.0f, 10.0f, 20.0f), 200.0f);
    // The output range comes first, then the input range, then the value: 1 is a quarter of 0..4,
    // and a quarter of 10..20 is 12.5.
    EXPECT_EQ(remap(10.0f, 20.0f, 0.0f, 4.0f, 1.0f), 12.5f);
    EXPECT_EQ(remapClamped(0.0f, 100.0f, 0.0f, 10.0f, 20.0f), 100.0f);
    EXPECT_EQ(remapClamped(0.0f, 100.0f, 0.0f, 10.0f, -5.0f), 0.0f);
    EXPECT_EQ(remapClamped(7.0f, 100.0f, 3.0f, 3.0f, 5.0f), 7.0f);
}

TEST(MathUtils, WrapAngleIntoOneTurn) {
    EXPECT_EQ(wrapAngle(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(wrapAngle(-1.0f), kTwoPi - 1.0f);
    EXPECT_FLOAT_EQ(wrapAngle(7.0f), 7.0f - kTwoPi);
    EXPECT_EQ(wrapAngle(kTwoPi), 0.0f);
}

TEST(MathUtils, AnglesBlendTheShorterWay) {
    EXPECT_FLOAT_EQ(lerpAngle(3.0f, 3.3f, 1.0f), 3.3f);
    // The clamped form also brings the angle within half a turn of zero: 3.3 is past π, so it
    // becomes about -2.98.
    EXPECT_FLOAT_EQ(lerpAngleClamped(3.0f, 3.3f, 1.0f), 3.3f - kTwoPi);
    // From 0.1 to 6.2 the way runs down from 0.1 + 2π, above one turn.
    EXPECT_FLOAT_EQ(lerpAngle(0.1f, 6.2f, 0.0f), 0.1f + kTwoPi);
    EXPECT_FLOAT_EQ(lerpAngle(0.1f, 6.2f, 1.0f), 6.2f);
    // Here the start moves down one turn to about -0.08, so that the blend climbs the short way to
    // 0.1.
    EXPECT_FLOAT_EQ(lerpAngle(6.2f, 0.1f, 0.0f), 6.2f - kTwoPi);
    EXPECT_NEAR(lerpAngle(-0.5f, 0.5f, 0.5f), 0.0f, 1e-6f);
    EXPECT_NEAR(lerpAngleClamped(0.1f, 6.2f, 0.5f), (0.1f + 6.2f - kTwoPi) / 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(lerpAngleClamped(-2.0f, -3.0f, 1.0f), -3.0f);
}

} // namespace
