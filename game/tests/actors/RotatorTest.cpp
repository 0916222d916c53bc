/*
 * Checks how a rotator turns the progress of its shuttle into a rotation about z between two
 * angles. Each test configures the rotator through a callback, places it, and then compares the
 * angle or the shuttle's direction after a known number of frames. The default swing from -pi/4 to
 * pi/4 takes 640 frames.
 */
#include "actors/Rotator.h"
#include "support/CreatureTest.h"
#include "support/TestTolerances.h"

namespace {

class RotatorTest : public CreatureTest {
  protected:
    Rotator* addRotator(void (*setUp)(Rotator&) = nullptr) {
        auto* rotator = new Rotator;
        if (setUp) {
            // The settings must be in place before place() runs, since the tests expect the angle
            // derived from them without a tick in between.
            setUp(*rotator);
        }
        place(rotator, {-500, 200, 0});
        ticked.push_back(rotator);
        return rotator;
    }
};

TEST_F(RotatorTest, SwingsFromTheFirstAngleTowardTheSecond) {
    Rotator* rotator = addRotator();
    EXPECT_NEAR(rotator->rotation.z, -0.7853982f, TOLERANCE);
    // 160 ticks are 2.5 s and cover a quarter of the swing, the next 480 complete it, and 64 more
    // go a tenth of it back.
    tickFrames(160);
    EXPECT_NEAR(rotator->rotation.z, -0.3926991f, TOLERANCE);
    tickFrames(480);
    EXPECT_NEAR(rotator->rotation.z, 0.7853982f, TOLERANCE);
    tickFrames(64);
    EXPECT_NEAR(rotator->rotation.z, 0.7853982f - 0.1f * 1.5707964f, 5e-3);
}

TEST_F(RotatorTest, ASavedFractionIsAppliedAtLoadingEvenAtZeroAndWhenNotActivated) {
    Rotator* rotator = addRotator([](Rotator& r) {
        r.rotation.z = 2.0f;
        r.angle1 = 1.0f;
        r.angle2 = -1.0f;
        r.shuttle.bActivated = false;
    });
    EXPECT_NEAR(rotator->rotation.z, 1.0f, TOLERANCE);
    tickFrames(64);
    EXPECT_NEAR(rotator->rotation.z, 1.0f, TOLERANCE);
    // The swing starts here, so one second covers a tenth of it: 1 + 0.1 * (-1 - 1) = 0.8.
    rotator->activate();
    tickFrames(64);
    // angle1 above angle2 swings the other way, without wrapping.
    EXPECT_NEAR(rotator->rotation.z, 0.8f, TOLERANCE);
}

TEST_F(RotatorTest, EasedHalfWayIsExactlyBetweenTheAngles) {
    Rotator* rotator = addRotator([](Rotator& r) {
        r.shuttle.bSinusoidal = true;
        r.shuttle.alpha = 0.5f;
        r.shuttle.bActivated = false;
    });
    EXPECT_NEAR(rotator->rotation.z, 0.0f, TOLERANCE);
}

TEST_F(RotatorTest, TouchReversesOnlyAfterSantaSteppedOffForAFrame) {
    Rotator* rotator = addRotator([](Rotator& r) {
        r.bActivatedByTouch = true;
        r.shuttle.bOnceOnly = true;
        r.shuttle.alpha = 1.0f;
    });
    tickFrame();
    rotator->onHeroTouch(); // the first touch: the rotator was moving already
    for (int frame = 0; frame < 3; ++frame) {
        tickFrame();
        rotator->onHeroTouch();
        EXPECT_EQ(rotator->shuttle.dir, 1) << frame;
    }
    // The first of these frames still follows a touch; the second passes without one, and that gap
    // makes the next touch count as new.
    tickFrame();
    tickFrame();
    rotator->onHeroTouch();
    EXPECT_EQ(rotator->shuttle.dir, -1);
}

} // namespace
