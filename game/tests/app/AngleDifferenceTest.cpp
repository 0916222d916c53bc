/*
 * Checks that angleDifference gives the signed shortest turn from a to b: from 0.1 to 6.2 the
 * direct way is 6.1, and less a full circle it is about -0.183.
 */
#include "app/AngleDifference.h"

#include <gtest/gtest.h>

namespace {

TEST(AngleDifference, SignedShortestTurn) {
    // As a float, 3.1415927 lies just above pi, so both half-turn rows wrap and change their sign.
    const struct {
        float a;
        float b;
        float turn;
    } cases[] = {{0.1f, 6.2f, -0.1831853f},
                 {6.2f, 0.1f, 0.1831853f},
                 {1.0f, 1.0f, 0.0f},
                 {0.0f, 3.1415927f, -3.1415927f},
                 {3.1415927f, 0.0f, 3.1415927f},
                 {-0.5f, 0.5f, 1.0f},
                 {0.0f, -1.0f, -1.0f},
                 {7.0f, 0.0f, -0.7168146f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(angleDifference(c.a, c.b), c.turn, 1e-5f) << c.a << " " << c.b;
    }
}

} // namespace
