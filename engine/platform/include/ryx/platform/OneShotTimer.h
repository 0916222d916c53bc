#pragma once
#include "ryx/platform/AutoResetEvent.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform {

// Stand-in for a one-shot multimedia timer that sets an event: after the delay its thread signals
// the event. One pending request at a time; a new one replaces it.
class OneShotTimer {
public:
    OneShotTimer();
    ~OneShotTimer();
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    // Sets the event after delayMilliseconds; false for a delay of 0, as the original refuses it.
    bool setEventAfter(uint32_t delayMilliseconds, AutoResetEvent& event);

private:
    void run();

    std::mutex mutex;
    std::condition_variable changed;
    AutoResetEvent* pending = nullptr;
    std::chrono::steady_clock::time_point deadline;
    bool bStopping = false;
    std::thread worker;
};

}  // namespace platform
