/*
 * Checks the clock functions in two modes: reading the real monotonic clock, and reading sources
 * injected by a test. An injected source stays in force until an empty one replaces it, so the
 * fixture clears both after each test.
 */
#include "ryx/platform/Clock.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t NANOSECONDS_PER_MILLISECOND = 1'000'000;

class PlatformClockTest : public ::testing::Test {
  protected:
    // The sources belong to the process, not to the fixture, and some capture locals of a test by
    // reference. Left in place, they would be called after those locals are gone.
    void TearDown() override {
        platform::setCounterSource({}, 0);
        platform::setMillisecondSource({});
    }
};

TEST_F(PlatformClockTest, RealCounterCountsNanosecondsAndSleepNeverReturnsEarly) {
    EXPECT_EQ(platform::queryPerformanceFrequency(), 1'000'000'000);
    const int64_t before = platform::queryPerformanceCounter();
    platform::sleepMilliseconds(20);
    EXPECT_GE(platform::queryPerformanceCounter() - before, 20 * NANOSECONDS_PER_MILLISECOND);
}

TEST_F(PlatformClockTest, RealMillisecondClockIsTheMonotonicCounterTruncatedTo32Bits) {
    const auto millisecondsOf = [](int64_t ticks) {
        return static_cast<uint32_t>(ticks / NANOSECONDS_PER_MILLISECOND);
    };
    const uint32_t before = millisecondsOf(platform::queryPerformanceCounter());
    const uint32_t reading = platform::timeGetTime();
    const uint32_t after = millisecondsOf(platform::queryPerformanceCounter());
    // Unsigned differences keep this right even if the 32-bit value wraps between the readings:
    // the reading may lie no further from the first sample than the second sample does.
    EXPECT_LE(reading - before, after - before);
}

TEST_F(PlatformClockTest, InjectedCounterReplacesTheRealOneUntilCleared) {
    int64_t ticks = 5;
    platform::setCounterSource([&] { return ticks; }, 1000);
    EXPECT_EQ(platform::queryPerformanceCounter(), 5);
    ticks = 7;
    EXPECT_EQ(platform::queryPerformanceCounter(), 7);
    EXPECT_EQ(platform::queryPerformanceFrequency(), 1000);

    // With an empty source the frequency passed along is ignored: 1000 goes in, the real
    // nanosecond rate comes back.
    platform::setCounterSource({}, 1000);
    EXPECT_EQ(platform::queryPerformanceFrequency(), 1'000'000'000);
    EXPECT_GT(platform::queryPerformanceCounter(), 7);
}

TEST_F(PlatformClockTest, InjectedFrequencyNeverDropsToZero) {
    platform::setCounterSource([] { return int64_t{0}; }, 0);
    EXPECT_EQ(platform::queryPerformanceFrequency(), 1);
}

TEST_F(PlatformClockTest, MillisecondDifferencesAcrossTheWrapStaySmall) {
    uint32_t now = 0xFFFFFFF0u;
    platform::setMillisecondSource([&] { return now; });
    const uint32_t start = platform::timeGetTime();
    now = 0x10u;
    // Unsigned subtraction works modulo 2^32: 0x10 - 0xFFFFFFF0 = 0x20, although the later reading
    // is the smaller number.
    EXPECT_EQ(platform::timeGetTime() - start, 0x20u);
}

TEST_F(PlatformClockTest, SourceMayReplaceItselfWhileRunning) {
    // The running source replaces itself and then still returns 1, so the clock has to keep the
    // callable alive until it returns. The replacement answers from the next call on.
    platform::setMillisecondSource([] {
        platform::setMillisecondSource([] { return 2u; });
        return 1u;
    });
    EXPECT_EQ(platform::timeGetTime(), 1u);
    EXPECT_EQ(platform::timeGetTime(), 2u);
}

} // namespace
