/*
 * Ticks a single reindeer by hand, DT at a time, and checks its random timing in two ways: exact
 * first values after a fixed seed, and limits on blink length and head angle over 20 s. Both tests
 * step through tickAlone, which opens a new frame and advances the shared time before the
 * reindeer's own tick.
 */
#include "actors/Reindeer.h"
#include "support/CreatureTest.h"
#include "util/Random.h"

#include <algorithm>
#include <cmath>

namespace {

class ReindeerTest : public CreatureTest {
  protected:
    Reindeer* addReindeer() {
        Reindeer* reindeer = place(new Reindeer, {300, 0, 0});
        return reindeer;
    }

    void tickAlone(Reindeer& reindeer) {
        nextFrame();
        time += DT;
        reindeer.tick(time, DT);
    }
};

TEST_F(ReindeerTest, DrawsItsTimesInOrderFromSeedZero) {
    // The seed has to be set before the reindeer exists, because stateLeft is already checked
    // before the first tick.
    seedRandomGenerator(0);
    Reindeer* reindeer = addReindeer();
    EXPECT_EQ(reindeer->state, Reindeer::STATE_EYES_OPEN);
    EXPECT_NEAR(reindeer->stateLeft, 0.1016815, 1e-6);
    sounds.clear();
    tickAlone(*reindeer);
    EXPECT_NEAR(reindeer->headAngle.target, -0.3001929f, 1e-4);
    EXPECT_NEAR(reindeer->nextTurnTime, 3.4878235, 1e-6);
    EXPECT_NEAR(reindeer->nextCallTime, 1.3502960, 1e-6);
    EXPECT_TRUE(sounds.names.empty());
}

TEST_F(ReindeerTest, BlinksForATenthOfASecondAndTurnsItsHeadALittle) {
    Reindeer* reindeer = addReindeer();
    float widest = 0.0f;
    int closedRun = 0;
    int longestClosed = 0;
    int blinks = 0;
    for (int tick = 0; tick < 64 * 20; ++tick) {
        tickAlone(*reindeer);
        // remainder folds the angle into -pi to pi, so an angle stored as 6.2 counts as about
        // -0.083 and not as a wide turn.
        widest = std::max(widest, std::fabs(std::remainder(reindeer->headAngle.current, 6.2831853f)));
        if (reindeer->state == Reindeer::STATE_EYES_CLOSED) {
            blinks += closedRun == 0 ? 1 : 0;
            longestClosed = std::max(longestClosed, ++closedRun);
        } else {
            closedRun = 0;
        }
    }
    EXPECT_LE(widest, 0.3926991f + 1e-5f);
    EXPECT_GT(widest, 0.0f);
    EXPECT_GE(blinks, 6);
    // 0.1 s is 6.4 ticks: closed in the tick of the blink and the six after it.
    EXPECT_EQ(longestClosed, 7);
    EXPECT_GT(sounds.names.size(), 1u);
}

} // namespace
