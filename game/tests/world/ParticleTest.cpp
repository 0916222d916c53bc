/*
 * Runs particles and springs by hand, without a stage or an engine, and compares their motion with
 * worked values. A tick splits its time into sub-steps, hands each to integrate and then clears
 * the force unless told to keep it. A test can therefore call tick to check the splitting and
 * clearing, or integrate to check one step: acceleration from force and mass, speed limit,
 * friction, damping, and the move by the new velocity.
 */
#include "world/Particle.h"
#include "world/Spring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Records each sub-step the particle runs.
class SteppingParticle : public Particle {
  public:
    void integrate(double time, double dt) override {
        steps.push_back({time, dt});
        // The base step still runs, so recording doesn't change the motion.
        Particle::integrate(time, dt);
    }
    std::vector<std::pair<double, double>> steps;
};

TEST(Particle, ATickRunsSubStepsOfAtMostFourHundredthsAndClearsTheForce) {
    SteppingParticle particle;
    particle.force = V3(1, 0, 0);
    particle.tick(2.0, 0.1);
    ASSERT_EQ(particle.steps.size(), 3u);
    const double expected[][2] = {{2.0, 0.04}, {2.04, 0.04}, {2.08, 0.02}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(particle.steps[i].first, expected[i][0], 1e-5) << i;
        EXPECT_NEAR(particle.steps[i].second, expected[i][1], 1e-6) << i;
    }
    // The remainder is counted down in float: 0.1 - 0.04 - 0.04 leaves 0.0200000033.
    EXPECT_EQ(particle.steps[2].second, double(0.0200000033f));
    EXPECT_EQ(particle.force, V3());

    // A tick of no time runs no sub-step but still clears the force.
    SteppingParticle still;
    still.force = V3(0, 5, 0);
    still.tick(0, 0);
    EXPECT_TRUE(still.steps.empty());
    EXPECT_EQ(still.force, V3());

    SteppingParticle kept;
    kept.bResetForce = false;
    kept.force = V3(0, 5, 0);
    kept.tick(0, 0.01);
    EXPECT_EQ(kept.force, V3(0, 5, 0));
}

TEST(Particle, AtRestNothingMovesAndTheOldPositionStays) {
    Particle particle;
    particle.position = V3(3, 4, 0);
    particle.oldPosition = V3(1, 1, 0);
    particle.tick(0, 0.1);
    EXPECT_EQ(particle.position, V3(3, 4, 0));
    // A particle without velocity or force leaves the step before any position is written;
    // otherwise oldPosition would become (3, 4, 0).
    EXPECT_EQ(particle.oldPosition, V3(1, 1, 0));
}

TEST(Particle, AStepAcceleratesThenMovesByTheNewVelocity) {
    Particle particle;
    particle.mass = 2;
    particle.force = V3(4, 0, 0);
    particle.integrate(0, 0.5);
    // The acceleration is 4 / 2 = 2, the velocity 2 * 0.5 = 1 and the move 1 * 0.5 = 0.5. Moving
    // by the old velocity, 0, would leave the particle in place.
    EXPECT_EQ(particle.acceleration, V3(2, 0, 0));
    EXPECT_EQ(particle.velocity, V3(1, 0, 0));
    EXPECT_EQ(particle.position, V3(0.5f, 0, 0));
    EXPECT_EQ(particle.oldPosition, V3());
}

TEST(Particle, FrictionAndDampingStopTheParticleInsteadOfReversingIt) {
    struct Case {
        float friction;
        float vdamping;
    };
    // Both would overshoot in one step: friction takes 100 * 0.04 = 4 from a speed of about 1.41,
    // and damping takes a share of 30 * 0.04 = 1.2, more than the whole.
    for (const Case c : {Case{100, 0}, Case{0, 30}}) {
        Particle particle;
        particle.velocity = V3(1, 1, 0);
        particle.friction = c.friction;
        particle.vdamping = c.vdamping;
        particle.integrate(0, 0.04);
        EXPECT_EQ(particle.velocity, V3()) << c.friction << " " << c.vdamping;
    }
    Particle slowed;
    slowed.velocity = V3(10, 0, 0);
    // Friction takes 50 * 0.04 = 2 from the speed, leaving 8.
    slowed.friction = 50;
    slowed.integrate(0, 0.04);
    EXPECT_FLOAT_EQ(slowed.velocity.x, 8);
}

TEST(Particle, SpeedIsLimitedToTheMaximum) {
    Particle particle;
    particle.velocity = V3(300, 400, 0);
    // A speed of 500 is scaled to 100 with its direction kept, giving (60, 80), and the move uses
    // the limited value: 60 * 0.01 = 0.6.
    particle.maxSpeed = 100;
    particle.integrate(0, 0.01);
    EXPECT_FLOAT_EQ(particle.velocity.length(), 100);
    EXPECT_FLOAT_EQ(particle.position.x, 0.6f);
}

TEST(Particle, ATickOfATenthIntegratesTheForceOverThreeSubSteps) {
    Particle particle;
    particle.mass = 2;
    particle.force = V3(0, -20, 0);
    particle.tick(0, 0.1);
    EXPECT_NEAR(particle.velocity.y, -1.0f, 1e-6f);
    // With an acceleration of -10 the velocity is -0.4, -0.8 and -1 after the sub-steps, so y goes
    // to -0.016, -0.048 and -0.068. The result depends on the step sizes: one step of 0.1 would
    // give -0.1.
    EXPECT_FLOAT_EQ(particle.position.y, -0.0680000037f);
}

TEST(Particle, StoppingInAStepWritesPositionsOnlyAfterFriction) {
    Particle rubbed;
    rubbed.position = V3(1, 0, 0);
    rubbed.oldPosition = V3(-5, 0, 0);
    rubbed.velocity = V3(10, 0, 0);
    // Friction of 300 * 0.04 = 12 exceeds the speed of 10. The step stops the particle but still
    // goes on to write the positions, so oldPosition catches up.
    rubbed.friction = 300;
    rubbed.integrate(0, 0.04);
    EXPECT_EQ(rubbed.velocity, V3());
    EXPECT_EQ(rubbed.oldPosition, V3(1, 0, 0));

    Particle damped;
    damped.position = V3(1, 0, 0);
    damped.oldPosition = V3(-5, 0, 0);
    damped.velocity = V3(10, 0, 0);
    // Damping of 30 * 0.04 = 1.2 also stops the particle, but the step ends there and oldPosition
    // keeps its earlier value.
    damped.vdamping = 30;
    damped.integrate(0, 0.04);
    EXPECT_EQ(damped.velocity, V3());
    EXPECT_EQ(damped.oldPosition, V3(-5, 0, 0));
    EXPECT_EQ(damped.position, V3(1, 0, 0));

    Particle capped;
    capped.velocity = V3(500, 0, 0);
    capped.friction = 1000;
    capped.maxSpeed = 100;
    capped.integrate(0, 0.04);
    // Friction leaves 460 of the uncapped 500, a share of 0.92, and that share is applied to the
    // capped 100. Capping after friction would give 100; taking the full 40 from the capped speed
    // would give 60.
    EXPECT_FLOAT_EQ(capped.velocity.x, 92);
}

TEST(Particle, AMasslessParticleDoesNotAccelerate) {
    Particle particle;
    // Dividing by this mass would give infinities, so the step has to treat it as no acceleration
    // at all.
    particle.mass = 0;
    particle.force = V3(3, -4, 0);
    particle.tick(0, 0.1);
    EXPECT_EQ(particle.acceleration, V3());
    EXPECT_EQ(particle.velocity, V3());
    EXPECT_EQ(particle.position, V3());
}

TEST(Spring, AnUndampedSpringOscillatesAroundItsRestPointWithoutDecay) {
    Spring spring;
    spring.restPoint = V3(0, 10, 0);
    spring.position = V3(0, 11, 0);
    spring.k = 40;
    // The extremes start at the wrong ends, so both have to be set by positions the spring really
    // reaches. Starting 1 above the rest point of 10, it should swing between 9 and 11 over all
    // 600 frames.
    float lowest = 11;
    float highest = 0;
    for (int frame = 0; frame < 600; ++frame) {
        spring.tick(frame * 0.02, 0.02);
        lowest = std::min(lowest, spring.position.y);
        highest = std::max(highest, spring.position.y);
    }
    EXPECT_NEAR(lowest, 9, 0.1);
    EXPECT_NEAR(highest, 11, 0.1);
}

TEST(Spring, DampingOverOneStopsTheSpringAndTheForceIsClearedAfterTheTick) {
    Spring spring;
    spring.position = V3(5, 0, 0);
    spring.velocity = V3(3, 0, 0);
    // The damped share is 60 * 0.02 = 1.2, over the whole, so the velocity must end at 0 instead
    // of turning round. With k at 0 no pull sets it moving again.
    spring.damping = 60;
    spring.k = 0;
    spring.tick(0, 0.02);
    EXPECT_EQ(spring.velocity, V3());
    EXPECT_EQ(spring.position, V3(5, 0, 0));
    EXPECT_EQ(spring.force, V3());
}

} // namespace
