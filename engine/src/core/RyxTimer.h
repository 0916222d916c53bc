#pragma once
#include <ryx/platform/AutoResetEvent.h>
#include <ryx/platform/OneShotTimer.h>

#include <memory>

// Paces the frames: each wait ends one frame period after the previous period started.
class RyxTimer {
public:
    RyxTimer();
    RyxTimer(const RyxTimer&) = delete;
    RyxTimer& operator=(const RyxTimer&) = delete;

    void start(double newPeriod);
    // Waits for the rest of the period, then starts the next one at the moment the wait ended.
    void wait();

    double lateness = 0;
    double tickStart = 0;
    double prevTickStart = 0;
    double period = 0;
    std::unique_ptr<platform::AutoResetEvent> hEvent;

private:
    void waitMilliseconds(uint32_t milliseconds);

    // Started on first use, so engines that never pace frames (tools, tests) run no timer thread.
    std::unique_ptr<platform::OneShotTimer> multimediaTimer;
};
