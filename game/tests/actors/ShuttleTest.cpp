/*
 * Checks how a Shuttle moves alpha between 0 and 1 and flips dir at the ends. The timed tests call
 * advance and then holdAtEnds in each tick, because the first moves alpha and the second handles
 * the pause and the turn; restartCountdown runs before them so that the pause starts from the
 * chosen endpointDelay. The tick counts rest on DT being 1/64 second. The other tests set alpha
 * directly and call wrap, easedAlpha or activate without ticking.
 */
#include "actors/Shuttle.h"

#include "support/TestClock.h"

#include <gtest/gtest.h>

namespace {

// Ticks an open-path shuttle until its direction changes; the tick of the change, or -1.
int ticksUntilTurn(Shuttle& shuttle, int limit) {
    const int dir = shuttle.dir;
    for (int tick = 1; tick <= limit; ++tick) {
        shuttle.advance(DT);
        shuttle.holdAtEnds(DT);
        if (shuttle.dir != dir) {
            return tick;
        }
    }
    return -1;
}

TEST(Shuttle, CrossesAtItsSpeedAndArrivesExactlyAtTheEnd) {
    Shuttle shuttle(0.25f);
    shuttle.restartCountdown();
    // Each tick adds 0.25 / 64 = 1/256, so alpha is 255/256 after this loop and the next tick
    // lands on 1.
    for (int tick = 1; tick <= 255; ++tick) {
        shuttle.advance(DT);
        shuttle.holdAtEnds(DT);
    }
    EXPECT_LT(shuttle.alpha, 1.0f);
    shuttle.advance(DT);
    shuttle.holdAtEnds(DT);
    EXPECT_EQ(shuttle.alpha, 1.0f);
}

TEST(Shuttle, PausesAtEachEndForItsDelayThenTurns) {
    Shuttle shuttle(0.25f);
    shuttle.endpointDelay = 2.0;
    shuttle.restartCountdown();
    // Arrives at 256, turns 128 ticks later; the way back arrives and waits as long.
    EXPECT_EQ(ticksUntilTurn(shuttle, 1000), 256 + 128);
    EXPECT_EQ(shuttle.dir, -1);
    EXPECT_EQ(shuttle.alpha, 1.0f);
    // restartCountdown is not called between the two legs, so this count holds only if the shuttle
    // rearms its pause itself.
    EXPECT_EQ(ticksUntilTurn(shuttle, 1000), 256 + 128);
    EXPECT_EQ(shuttle.dir, 1);
    EXPECT_EQ(shuttle.alpha, 0.0f);
}

TEST(Shuttle, WithoutDelayTurnsAtTheTickAfterArriving) {
    Shuttle shuttle(0.25f);
    shuttle.restartCountdown();
    EXPECT_EQ(ticksUntilTurn(shuttle, 1000), 256);
}

TEST(Shuttle, CountsTheEndPauseDownAlsoWhenNotActivated) {
    Shuttle shuttle(0.25f);
    shuttle.bActivated = false;
    shuttle.alpha = 1.0f;
    shuttle.endpointDelay = 1.0;
    shuttle.restartCountdown();
    // A pause of one second takes 64 ticks and the turn comes on the next, 65. In a crossing the
    // arrival tick is already the first of these, hence 256 + 128 there and not one more.
    EXPECT_EQ(ticksUntilTurn(shuttle, 1000), 65);
    EXPECT_EQ(shuttle.alpha, 1.0f);
}

TEST(Shuttle, OnceOnlyStaysAtTheFirstEndReached) {
    Shuttle shuttle(0.25f);
    shuttle.bOnceOnly = true;
    shuttle.restartCountdown();
    EXPECT_EQ(ticksUntilTurn(shuttle, 2000), -1);
    EXPECT_EQ(shuttle.alpha, 1.0f);
    EXPECT_EQ(shuttle.dir, 1);
}

TEST(Shuttle, WrapsIntoTheUnitRangeOnALoop) {
    // Both 1 and -1 become 0: the range includes 0 but not 1.
    const struct {
        float alpha;
        float wrapped;
    } cases[] = {{-0.25f, 0.75f}, {1.25f, 0.25f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {-1.0f, 0.0f}};
    for (const auto& c : cases) {
        Shuttle shuttle(0.1f);
        shuttle.alpha = c.alpha;
        shuttle.wrap();
        EXPECT_FLOAT_EQ(shuttle.alpha, c.wrapped) << c.alpha;
    }
}

TEST(Shuttle, EasesWithACosineOnlyWhenSinusoidal) {
    Shuttle shuttle(0.1f);
    shuttle.alpha = 0.25f;
    EXPECT_FLOAT_EQ(shuttle.easedAlpha(), 0.25f);
    shuttle.bSinusoidal = true;
    // (1 - cos(pi * 0.25)) / 2 = (1 - 0.7071068) / 2 = 0.1464466.
    EXPECT_NEAR(shuttle.easedAlpha(), 0.1464466f, 1e-6);
    shuttle.alpha = 0.5f;
    EXPECT_NEAR(shuttle.easedAlpha(), 0.5f, 1e-6);
}

TEST(Shuttle, FirstActivationOnlyStartsAndLaterOnesReverseAtTheEnds) {
    Shuttle shuttle(0.25f);
    shuttle.bActivated = false;
    shuttle.activate(10);
    EXPECT_TRUE(shuttle.bActivated);
    EXPECT_EQ(shuttle.dir, 1);

    // Already moving: the first activation changes nothing.
    Shuttle moving(0.25f);
    moving.activate(10);
    EXPECT_EQ(moving.dir, 1);

    // Half-way: ignored, but remembered.
    moving.alpha = 0.5f;
    moving.activate(20);
    EXPECT_EQ(moving.dir, 1);
    EXPECT_EQ(moving.lastActivationFrame, 20);

    // At an end: the same frame and the next are taken as one activation.
    moving.alpha = 1.0f;
    moving.activate(20);
    moving.activate(21);
    EXPECT_EQ(moving.dir, 1);
    // Two frames after the last call, so this is a new activation and turns the shuttle.
    moving.activate(23);
    EXPECT_EQ(moving.dir, -1);
    moving.alpha = 0.0f;
    moving.activate(30);
    EXPECT_EQ(moving.dir, 1);
}

} // namespace
