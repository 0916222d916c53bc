/*
 * Measures how Santa runs, brakes and jumps on plain ground and inside three kinds of area. The
 * fixture lays the area and lets Santa settle, then one test body runs three phases in order, each
 * starting from the state the last one left: speed up, brake to a stand, jump. The expected
 * numbers come from one table row per area.
 */
#include "support/SantaTestSupport.h"

#include "actors/Santa.h"
#include "level/GameController.h"
#include "support/TestTolerances.h"
#include "world/Area.h"

#include <cmath>

namespace {

struct FeelCase {
    // Zero lays no area at all.
    int areaKind;
    float topSpeed;
    int topSpeedTick;
    float topSpeedX;
    int stopTicks;
    // Measured from the start of the run, not from the key's release: in the first row braking
    // itself covers 58.9014 - 32.3672 = 26.5342.
    float stopX;
    float jumpSpeed;
    float apexHeight;
};

class SantaFeelTest : public SantaStageTest, public ::testing::WithParamInterface<FeelCase> {
  protected:
    SantaFeelTest() {
        stage.controller()->invulnerabilityCheat = true;
        if (GetParam().areaKind != 0) {
            coverWithArea(GetParam().areaKind);
        }
        // Settle onto the ground and let the zone be found.
        steps(2);
        // Counting restarts after settling, so topSpeedTick counts from the first step with a key
        // down.
        tickCount = 0;
    }
};

} // namespace

TEST_P(SantaFeelTest, TopSpeedBrakingAndJumpFollowTheZone) {
    const FeelCase& feel = GetParam();
    const float startX = santa->physPoint.position.x;
    int topTick = -1;
    while (topTick < 0 && tickCount < 200) {
        step({KEY_RIGHT});
        if (santa->velocity.x >= feel.topSpeed) {
            topTick = tickCount;
        }
    }
    EXPECT_EQ(topTick, feel.topSpeedTick);
    // The loop ends at or above the top speed, so equality here shows that the speed is capped
    // without overshoot.
    EXPECT_FLOAT_EQ(santa->velocity.x, feel.topSpeed);
    EXPECT_NEAR(santa->physPoint.position.x - startX, feel.topSpeedX, LOOSE_TOLERANCE);

    const int released = tickCount;
    // The exact comparison is meant: braking has to end at zero itself, or the loop runs out and
    // the tick count fails.
    while (santa->velocity.x != 0.0f && tickCount < released + 200) {
        step();
    }
    EXPECT_EQ(tickCount - released, feel.stopTicks);
    EXPECT_NEAR(santa->physPoint.position.x - startX, feel.stopX, LOOSE_TOLERANCE);
    EXPECT_EQ(santa->velocity.y, 0.0f);

    const float ground = santa->physPoint.position.y;
    step({KEY_FIRE});
    EXPECT_FLOAT_EQ(santa->velocity.y, feel.jumpSpeed);
    const int jumped = tickCount;
    float highest = ground;
    int firstApex = -1;
    int lastApex = -1;
    for (int i = 0; i < 60; ++i) {
        step();
        const float y = santa->physPoint.position.y;
        if (y > highest + LOOSE_TOLERANCE) {
            highest = y;
            // The added one counts the FIRE step as tick 1. In the first row the rise shrinks
            // evenly from 12 to 0.5 over 24 ticks, which sums to 150, and tick 25 adds nothing, so
            // the top lasts two ticks.
            firstApex = lastApex = tickCount - jumped + 1;
        } else if (std::fabs(y - highest) <= LOOSE_TOLERANCE) {
            lastApex = tickCount - jumped + 1;
        }
    }
    EXPECT_NEAR(highest - ground, feel.apexHeight, LOOSE_TOLERANCE);
    EXPECT_EQ(firstApex, 24);
    EXPECT_EQ(lastApex, 25);
}

// Kind 1 keeps the speeds of plain ground but takes far longer to reach and lose them; kinds 2 and
// 3 halve and quarter both speeds. The apex shrinks in the same ratio as the jump speed, so ticks
// 24 and 25 hold for every row.
INSTANTIATE_TEST_SUITE_P(Zones, SantaFeelTest,
                         ::testing::Values(FeelCase{0, 384.0f, 9, 32.3672f, 10, 58.9014f, 768.0f, 150.0f},
                                           FeelCase{1, 384.0f, 66, 202.3806f, 79, 435.3190f, 768.0f, 150.0f},
                                           FeelCase{2, 192.0f, 33, 51.3398f, 5, 57.2363f, 384.0f, 75.0f},
                                           FeelCase{3, 96.0f, 33, 25.6699f, 3, 26.8389f, 192.0f, 37.5f}));
