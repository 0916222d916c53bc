/*
 * Checks that a signal is a flag and not a count, that a successful wait consumes it, and that it
 * lets a single waiting thread through. Waits of 0 poll the flag without blocking, and the
 * threaded test steps two waiters through two signals.
 */
#include "ryx/platform/AutoResetEvent.h"
#include "ryx/platform/Clock.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using platform::AutoResetEvent;

TEST(PlatformAutoResetEventTest, SignalReleasesOneWaitAndResetsItself) {
    AutoResetEvent event;
    EXPECT_FALSE(event.wait(0));
    event.set();
    event.set(); // setting a signalled event does not count twice
    EXPECT_TRUE(event.wait(0));
    EXPECT_FALSE(event.wait(0));

    event.set();
    event.reset();
    EXPECT_FALSE(event.wait(0));
}

TEST(PlatformAutoResetEventTest, TimedWaitGivesUpOnlyAfterItsTimeOut) {
    AutoResetEvent event;
    const int64_t before = platform::queryPerformanceCounter();
    EXPECT_FALSE(event.wait(30));
    const int64_t elapsed = platform::queryPerformanceCounter() - before;
    // 30 ms in counter ticks, multiplied before dividing so that the integer division loses
    // nothing early.
    EXPECT_GE(elapsed, 30 * platform::queryPerformanceFrequency() / 1000);
}

TEST(PlatformAutoResetEventTest, EachSignalReleasesExactlyOneWaiter) {
    AutoResetEvent event;
    std::atomic<int> released{0};
    auto waiter = [&] {
        event.wait(AutoResetEvent::INFINITE_WAIT);
        ++released;
    };
    std::thread first(waiter);
    std::thread second(waiter);

    event.set();
    // Waits at most about 5 seconds (500 times 10 ms) for the first release.
    for (int i = 0; i < 500 && released == 0; ++i) {
        platform::sleepMilliseconds(10);
    }
    // Leaves time for a second thread to slip through on the same signal, which the next check
    // would catch.
    platform::sleepMilliseconds(50);
    EXPECT_EQ(released, 1);

    // The joins return only if this signal frees the thread still waiting.
    event.set();
    first.join();
    second.join();
    EXPECT_EQ(released, 2);
    EXPECT_FALSE(event.wait(0));
}

} // namespace
