/*
 * Steps single cargoes against a hull and checks the velocity and the segment they stand on after
 * one stepFree. A cargo is placed by its physics point and given a velocity, so one step is enough
 * to produce the contact. The first test uses flat ground, the second a slope of 1 radian.
 */
#include "support/ActorTest.h"

#include "actors/Cargo.h"
#include "level/GameController.h"
#include "support/TestClock.h"
#include "world/Hull.h"

#include <cmath>

namespace {

class CargoTest : public ActorTest {
  protected:
    // Both the current and the old position are set, so the step starts without a leftover
    // movement from where the cargo was constructed.
    Cargo* addCargo(V3 physPoint, V3 velocity) {
        auto* cargo = new Cargo;
        stage.server->registerObject(cargo, 0);
        cargo->construct();
        cargo->rpcNetPostReplicate();
        stage.controller()->presentList->rpcAddChild(cargo);
        cargo->physPoint.position = cargo->physPoint.oldPosition = physPoint;
        cargo->velocity = velocity;
        return cargo;
    }

    // One segment through the origin at the angle, its front side up.
    ZynObject* addSlope(float angle) {
        // createHull must come first, since pHull is null until then. The segment is 1000 long and
        // centred on the origin: at 1 radian it runs from about (-270, -421) to (270, 421).
        ZynObject* slope = stage.addObject({0, 0, 0});
        slope->createHull();
        const float c = 500.0f * std::cos(angle);
        const float s = 500.0f * std::sin(angle);
        slope->pHull->addHullPoint(-c, -s, 0, true);
        slope->pHull->addHullPoint(c, s, 0, true);
        return slope;
    }

    WorldStage stage;
};

} // namespace

TEST_F(CargoTest, FallingOntoFlatGroundBouncesWithFourTenthsOrComesToRest) {
    actorstage::addBox(stage, -500, -100, 500, 0, 5);
    // The numbers fit a step that adds 16 to the fall speed, limits it to 1024 and returns four
    // tenths: 0.4 * (300 + 16) = 126.4 and 0.4 * 1024 = 409.6. At 20 the same sum would give only
    // 14.4, and the cargo rests instead.
    const struct {
        float fallSpeed;
        float bounceSpeed;
        bool bRests;
    } cases[] = {{300, 126.4f, false}, {2000, 409.6f, false}, {100, 46.4f, false}, {20, 0.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fallSpeed);
        Cargo* cargo = addCargo({0, 0.25f, 0}, {0, -c.fallSpeed, 0});
        cargo->stepFree(0, DT);
        EXPECT_EQ(cargo->getStandingOn() != nullptr, c.bRests);
        if (!c.bRests) {
            EXPECT_NEAR(cargo->velocity.y, c.bounceSpeed, 1e-3);
            EXPECT_NEAR(cargo->velocity.x, 0.0f, 1e-3);
        }
        EXPECT_GE(cargo->physPoint.position.y, 0.0f);
    }
}

TEST_F(CargoTest, SlowOnASteepSlopeKeepsItsSpeedAndARestingCargoSlidesOff) {
    ZynObject* slope = addSlope(1.0f);
    Cargo* cargo = addCargo({0, 0.25f, 0}, {0, -100, 0});
    cargo->stepFree(0, DT);
    EXPECT_EQ(cargo->getStandingOn(), nullptr);
    // 116 is the starting 100 plus the 16 gained in the step, so no four tenths are taken here.
    EXPECT_NEAR(cargo->velocity.length(), 116.0f, 1e-3);

    Cargo* resting = addCargo({0, 0, 0}, {});
    // Standing is set by hand, so this cargo starts at rest on the slope's only segment; one step
    // must clear it.
    resting->setStandingOn(slope->pHull->getSegment(0));
    resting->stepFree(0, DT);
    EXPECT_EQ(resting->getStandingOn(), nullptr);
}
