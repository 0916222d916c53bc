/*
 * Checks engine time and the frame timer built on it. The fixture replaces the counter and the
 * millisecond clock with members that advance moves, so a test can let them drift apart, wrap or
 * stand still. TimeKeeper measures with the counter, compares it with the millisecond clock for
 * calibration, and takes out stretches spent paused or frozen. The last tests cover RyxTimer,
 * which waits in that engine time.
 */
#include "core/HeadlessRyx.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "support/TestSupport.h"

#include <ryx/platform/Clock.h>

#include <gtest/gtest.h>

namespace {

constexpr int64_t COUNTER_FREQUENCY = 1000000;

// Drives both clocks by hand: the millisecond clock in real seconds, the counter at a chosen rate.
class TimeKeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both sources must be in place before a test creates a keeper or an engine, because the
        // keeper takes its starting point when it is built.
        platform::setCounterSource([this] { return counter; }, COUNTER_FREQUENCY);
        platform::setMillisecondSource([this] { return milliseconds; });
    }
    void TearDown() override {
        platform::setCounterSource(nullptr, 0);
        platform::setMillisecondSource(nullptr);
    }
    void advance(double seconds, double counterRate = 1.0) {
        milliseconds += static_cast<uint32_t>(seconds * 1000);
        // With 6 seconds at rate 1.03 the millisecond clock gains 6000 and the counter 6,180,000
        // ticks, so the counter alone would claim 6.18 seconds.
        counter += static_cast<int64_t>(seconds * counterRate * COUNTER_FREQUENCY);
    }

    int64_t counter = 1000;
    uint32_t milliseconds = 0;
};

TEST_F(TimeKeeperTest, NeverRunsBackwards) {
    TimeKeeper keeper;
    advance(2.0);
    const double first = keeper.getPhysicalTime();
    // The counter falls back by one second, and the keeper must repeat its last result instead of
    // returning a smaller one.
    counter -= COUNTER_FREQUENCY;
    EXPECT_EQ(keeper.getPhysicalTime(), first);
}

TEST_F(TimeKeeperTest, FastCounterIsCorrectedOnceAfterFiveSeconds) {
    TimeKeeper keeper;
    advance(6.0, 1.03);
    EXPECT_NEAR(keeper.getPhysicalTime(), 6.18, 1e-9);
    EXPECT_TRUE(keeper.bCalibrated);
    advance(1.0, 1.03);
    // Time already given out stays, and only the rate is corrected: 6.18 + 1.0 = 7.18.
    // Uncorrected, the second step would add 1.03 and give 7.21.
    EXPECT_NEAR(keeper.getPhysicalTime(), 7.18, 1e-6);
}

TEST_F(TimeKeeperTest, SmallDriftIsLeftAlone) {
    TimeKeeper keeper;
    advance(6.0, 1.01);
    keeper.getPhysicalTime();
    advance(1.0, 1.01);
    // A deviation of 1% does not change the rate: 6.06 + 1.01 = 7.07.
    EXPECT_NEAR(keeper.getPhysicalTime(), 7.07, 1e-9);
}

TEST_F(TimeKeeperTest, MillisecondClockWrappingDuringCalibrationKeepsTimeRunning) {
    // The clock starts 2000 ms before it wraps to 0 and stands at 4000 after six seconds. Only an
    // unsigned 32-bit difference still gives 6000; otherwise the calibration would compute a wrong
    // rate.
    milliseconds = UINT32_MAX - 1999;
    TimeKeeper keeper;
    advance(6.0);
    EXPECT_NEAR(keeper.getPhysicalTime(), 6.0, 1e-9);
    EXPECT_TRUE(keeper.bCalibrated);
    EXPECT_EQ(keeper.secondsPerTick, 1.0 / COUNTER_FREQUENCY);
    advance(1.0);
    EXPECT_NEAR(keeper.getPhysicalTime(), 7.0, 1e-6);
}

TEST_F(TimeKeeperTest, PausedStretchIsDiscarded) {
    // The engine is created after SetUp, so its keeper runs on the hand-driven clocks.
    HeadlessRyx engine;
    TimeKeeper& keeper = *engine->pTimeKeeper;
    advance(1.0);
    const double before = keeper.getTime();
    // The keeper is told of the step directly, without changing the engine's own mode. The ten
    // seconds up to the return to MODE_OK must vanish from engine time.
    keeper.onRYXmodeChange(MODE_OK, MODE_PAUSED);
    advance(10.0);
    keeper.onRYXmodeChange(MODE_PAUSED, MODE_OK);
    EXPECT_NEAR(keeper.getTime(), before, 1e-9);
    advance(0.5);
    EXPECT_NEAR(keeper.getTime(), before + 0.5, 1e-9);
}

TEST_F(TimeKeeperTest, TickingWhilePausedDiscardsOnlyFrozenStretch) {
    HeadlessRyx engine;
    engine->bTickWhilePaused = true;
    TimeKeeper& keeper = *engine->pTimeKeeper;
    advance(1.0);
    keeper.onRYXmodeChange(MODE_OK, MODE_PAUSED);
    advance(2.0);
    // While ticking goes on in the pause, its two seconds count as engine time; only the three
    // frozen seconds are taken out below.
    EXPECT_EQ(keeper.discardedTime, 0);
    keeper.onRYXmodeChange(MODE_PAUSED, MODE_FROZEN);
    advance(3.0);
    keeper.onRYXmodeChange(MODE_FROZEN, MODE_PAUSED);
    EXPECT_NEAR(keeper.discardedTime, 3.0, 1e-9);
}

TEST_F(TimeKeeperTest, LongFrameDoesNotWaitAndRecordsOverrun) {
    HeadlessRyx engine;
    RyxTimer& timer = engine->timer;
    timer.start(0.02);
    const double start = timer.tickStart;
    advance(0.05);
    timer.wait();
    // The period was 0.02 and 0.05 have passed, so the overrun is 0.03.
    EXPECT_NEAR(timer.lateness, 0.03, 1e-9);
    EXPECT_EQ(timer.prevTickStart, start);
    // The next period starts at the current time and not at start + 0.02, so later frames do not
    // hurry to catch up.
    EXPECT_NEAR(timer.tickStart, start + 0.05, 1e-9);
}

// Runs without the fixture and so on the real clock, because the wait has to let time pass.
TEST(RyxTimer, WaitEndsOnePeriodAfterThePeriodStarted) {
    HeadlessRyx engine;
    RyxTimer& timer = engine->timer;
    timer.start(0.03);
    timer.wait();
    // One millisecond below the period is allowed, since the wait may end slightly early.
    EXPECT_GE(timer.tickStart - timer.prevTickStart, 0.029);
    EXPECT_LT(timer.lateness, 1.0);
}

TEST_F(TimeKeeperTest, AWaitWhoseEventNeverComesLogsTheTimeOutAsTheWait) {
    TemporaryFolder folder;
    HeadlessRyx engine{HeadlessStartup{folder.wideFile("timer.log")}};
    RyxTimer& timer = engine->timer;
    // The stopped clock leaves the whole period to wait: the event is due after the time-out.
    timer.start(1.5);
    timer.wait();
    // The log is read while the engine is still running, so the warning must already have reached
    // the file.
    EXPECT_NE(readWholeFile(folder.file("timer.log"))
                  .find("RyxTimer::wait(): Warning: WaitForSingleObject timed out!"),
              std::string::npos);
}

}  // namespace
