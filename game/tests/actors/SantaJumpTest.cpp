/*
 * Tests Santa's vertical movement: when a press of FIRE makes him jump, how fast he leaves the
 * ground, and what happens when he lands or stands on a slope. Tests set his physics point,
 * velocity and footing directly, so a single tick gives an exact result. The numbers rest on a
 * jump speed of 768 and a fall that gains 32 units per second in each tick of 1/64 s. Jumps count
 * at the press of the key, so key states have to pass through a tick released before the next
 * press.
 */
#include "support/SantaTestSupport.h"

#include "actors/Santa.h"
#include "input/RyxInput.h"
#include "level/GameController.h"
#include "support/TestTolerances.h"
#include "world/Area.h"
#include "world/Hull.h"

#include <cmath>

namespace {

class SantaJumpTest : public SantaStageTest {
  protected:
    // Santa in the air high above the ground, just having left it.
    void leaveGround() {
        // Setting old and current position together keeps the relocation from looking like
        // movement. At 1000 up, the few ticks of fall in these tests do not reach the ground.
        santa->physPoint.position = santa->physPoint.oldPosition = {0, 1000, 0};
        santa->setStandingOn(nullptr);
        santa->velocity = {};
        santa->airTime = 0.0;
        santa->jumpCount = 0;
    }

    // A platform box under Santa; moved up by speed each tick before Santa's tick.
    ZynObject* addPlatform() {
        ZynObject* platform = actorstage::addBox(stage, -100, -20, 100, 0, 3);
        platform->editorSetPosition(0, 500, 0);
        // The box's top edge is at its own y of 0, so at height 500 Santa's point lies exactly on
        // it.
        santa->physPoint.position = santa->physPoint.oldPosition = {0, 500, 0};
        santa->velocity = {};
        return platform;
    }

    // The platform rises, then Santa ticks with the keys.
    void riseAndStep(ZynObject* platform, float speed, const std::vector<int>& keys = {}) {
        // The platform has to move before Santa ticks, so that he meets it at its new height. At a
        // speed of 200 it rises 200 / 64 = 3.125 units a tick.
        nextFrame();
        platform->editorSetPosition(platform->position.x,
                                    platform->position.y + speed * static_cast<float>(DT), 0);
        // The last tick's keys are kept before the new ones are set, because a press is told from
        // a held key by the difference.
        input().previousKeys = input().keys;
        input().keys.fill(0);
        for (int code : keys) {
            // 0x80 is the bit that DirectInput sets for a key that is down.
            input().keys[static_cast<size_t>(code)] = 0x80;
        }
        santa->tick(time, DT);
    }
};

} // namespace

TEST_F(SantaJumpTest, AJumpIsAllowedForAQuarterSecondAfterLeavingTheGround) {
    // After 15 ticks 15/64 = 0.234 s have passed and the jump is still allowed; after 16 it is
    // exactly 0.25 s, which is too late.
    for (const int airTicks : {15, 16}) {
        SCOPED_TRACE(airTicks);
        leaveGround();
        steps(airTicks);
        sounds.clear();
        step({KEY_FIRE});
        EXPECT_EQ(santa->jumpCount, airTicks == 15 ? 1 : 0);
        EXPECT_EQ(sounds.count(u"santaJump"), airTicks == 15 ? 1 : 0);
    }
}

TEST_F(SantaJumpTest, TheAirJumpCheatGivesOneSecondJumpOnlyAfterAFirst) {
    stage.controller()->airJumpCheat = true;
    step({KEY_FIRE});
    ASSERT_EQ(santa->jumpCount, 1);
    steps(10);
    step({KEY_FIRE});
    EXPECT_EQ(santa->jumpCount, 2);
    EXPECT_EQ(sounds.count(u"magicHat"), 1);
    // These ticks release the key, so the third press is a new one and is refused for the count of
    // jumps, not for being held.
    steps(3);
    step({KEY_FIRE});
    EXPECT_EQ(santa->jumpCount, 2);

    leaveGround();
    // 20 ticks are 0.31 s, past the quarter second for a first jump, and without a first jump the
    // cheat gives no second.
    steps(20);
    step({KEY_FIRE});
    EXPECT_EQ(santa->jumpCount, 0);
}

TEST_F(SantaJumpTest, HoldingFireJumpsOnce) {
    step({KEY_FIRE});
    ASSERT_EQ(santa->jumpCount, 1);
    // A jump at 768 slowed by 32 a tick is over after about 48 ticks, so Santa is back on the
    // ground with the key still down for the rest of the loop.
    for (int i = 0; i < 120; ++i) {
        step({KEY_FIRE});
    }
    EXPECT_EQ(sounds.count(u"santaJump"), 1);
}

TEST_F(SantaJumpTest, ARisingPlatformAddsItsSpeedUpToTheCap) {
    // The platform's speed is added to the jump's: 768 + 200 = 968. 768 + 1000 would be 1768 and
    // is cut to 1536, twice the jump speed. In the area of the last case the jump's own part is
    // halved: 384 + 200 = 584.
    const struct {
        float rise;
        int area;
        float jumpSpeed;
    } cases[] = {{200, 0, 968}, {1000, 0, 1536}, {200, 2, 584}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rise);
        ZynObject* platform = addPlatform();
        Area* area = nullptr;
        if (c.area) {
            area = stage.addArea({0, 500, 0}, true, c.area);
            area->editorSetScale(20, 20, 1);
        }
        for (int i = 0; i < 4; ++i) {
            riseAndStep(platform, c.rise);
        }
        ASSERT_NE(santa->getStandingOn(), nullptr);
        riseAndStep(platform, c.rise, {KEY_FIRE});
        EXPECT_NEAR(santa->velocity.y, c.jumpSpeed, 0.05f);
        // The hull is removed and the area moved away, because the next case builds its platform
        // at the same place.
        platform->local_deleteHull();
        if (area) {
            area->editorSetPosition(5000, 5000, 0);
        }
        santa->setStandingOn(nullptr);
    }
}

TEST_F(SantaJumpTest, PressedAgainstAWallWithoutFootingTheKeysDoNothingForATick) {
    actorstage::addBox(stage, 20, 100, 400, 2000, 2);
    santa->physPoint.position = santa->physPoint.oldPosition = {15, 500, 0};
    santa->setStandingOn(nullptr);
    // 640 is 10 units a tick, which from x = 15 would reach 25, past the wall's face at 20. With
    // airTime at 0 the quarter-second allowance would permit a jump, so the refusal comes from the
    // wall.
    santa->velocity = {640, 0, 0};
    santa->airTime = 0.0;
    step();
    ASSERT_FALSE(santa->bControllable);
    const V3 before = santa->velocity;
    step({KEY_RIGHT, KEY_FIRE});
    EXPECT_EQ(santa->jumpCount, 0);
    EXPECT_NEAR(santa->velocity.x, 0.0f, LOOSE_TOLERANCE);
    EXPECT_LT(santa->velocity.y, before.y);
}

TEST_F(SantaJumpTest, StandingStillOnAGentleSlopeHoldsButASteepOneSlides) {
    // The two angles lie on either side of pi/4, about 0.785. The line rises to the right, so
    // sliding means a falling x.
    for (const float angle : {0.5f, 0.8f}) {
        SCOPED_TRACE(angle);
        ZynObject* slope = stage.addObject({3000, 3000, 0});
        slope->createHull();
        slope->update();
        slope->pHull->addHullPoint(-300 * std::cos(angle), -300 * std::sin(angle), 0, true);
        slope->pHull->addHullPoint(300 * std::cos(angle), 300 * std::sin(angle), 0, true);
        santa->physPoint.position = santa->physPoint.oldPosition = {3000, 3000.5f, 0};
        santa->setStandingOn(nullptr);
        santa->velocity = {};
        steps(3);
        const float x = santa->physPoint.position.x;
        steps(60);
        if (angle < 0.7853982f) {
            // Compared exactly: on the gentle slope not even a tiny creep over 60 ticks is
            // accepted.
            EXPECT_EQ(santa->physPoint.position.x, x);
        } else {
            EXPECT_LT(santa->physPoint.position.x, x - 1.0f);
        }
        slope->local_deleteHull();
    }
}

TEST_F(SantaJumpTest, LandingsSoundByTheirSpeedIntoTheGround) {
    const struct {
        float speed;
        bool bImpactFlag;
        bool bImpactSound;
    } cases[] = {{448, false, false}, {640, true, false}, {1120, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        // The start is half a unit less than one tick's fall. For 448: height 6.5, velocity -416,
        // and the tick's 32 make it 448, or 7 units, so Santa meets the ground in this very tick
        // at the speed named.
        santa->physPoint.position = santa->physPoint.oldPosition = {0, c.speed / 64 - 0.5f, 0};
        santa->setStandingOn(nullptr);
        santa->velocity = {0, -(c.speed - 32), 0};
        santa->impactFlag = 0;
        sounds.clear();
        step();
        ASSERT_NE(santa->getStandingOn(), nullptr);
        EXPECT_EQ(sounds.count(u"footstepSnow"), 1);
        EXPECT_EQ(sounds.count(u"santaImpact"), c.bImpactSound ? 1 : 0);
        EXPECT_EQ(santa->impactFlag > 0.9f, c.bImpactFlag);
        steps(20);
    }
}

TEST_F(SantaJumpTest, AHardLandingSquashesTheFigureOnce) {
    // The same 640 landing as in the table above: 608 + 32 covers 10 units from a height of 9.5.
    santa->physPoint.position = santa->physPoint.oldPosition = {0, 9.5f, 0};
    santa->velocity = {0, -608, 0};
    step();
    steps(4);
    // The figure is wider than normal after 4 ticks, narrower after 12 and exactly at scale 1
    // after 16, a quarter of a second in all.
    EXPECT_NEAR(santa->scale.x, 1.1125f, 1e-4);
    steps(8);
    EXPECT_NEAR(santa->scale.x, 0.9625f, 1e-4);
    steps(4);
    EXPECT_EQ(santa->scale, V3(1, 1, 1));
}

TEST_F(SantaJumpTest, AHardContactWithTheHullHeStandsOnMakesNoFootstep) {
    steps(4);
    ASSERT_NE(santa->getStandingOn(), nullptr);
    sounds.clear();
    // Speed into the ground alone is no landing: Santa already stands on this hull, so the contact
    // must stay silent.
    santa->velocity = {0, -300, 0};
    step();
    EXPECT_NE(santa->getStandingOn(), nullptr);
    EXPECT_EQ(sounds.count(u"footstepSnow"), 0);
}
