/*
 * Holds the frame rate down by waiting out the rest of each period, with a one-shot timer and an
 * event where possible and a plain sleep otherwise.
 */
#include "core/RyxTimer.h"

#include "core/Logger.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"

#include <ryx/platform/Clock.h>

namespace {
constexpr uint32_t EVENT_TIMEOUT_MILLISECONDS = 1000;
}  // namespace

RyxTimer::RyxTimer() : hEvent(std::make_unique<platform::AutoResetEvent>()) {}

void RyxTimer::start(double newPeriod) {
    tickStart = prevTickStart = ryx->pTimeKeeper->getTime();
    period = newPeriod;
}

void RyxTimer::wait() {
    const double remaining = (period + tickStart) - ryx->pTimeKeeper->getTime();
    if (remaining > 0) {
        // Whole milliseconds only: 0.0075 s left waits 7 ms, so lateness can come out slightly
        // negative.
        waitMilliseconds(static_cast<uint32_t>(remaining * 1000));
    }
    const double now = ryx->pTimeKeeper->getTime();
    lateness = now - (period + tickStart);
    prevTickStart = tickStart;
    tickStart = now;
}

void RyxTimer::waitMilliseconds(uint32_t milliseconds) {
    if (ryx->osName != u"Windows95" && !multimediaTimer) {
        multimediaTimer = std::make_unique<platform::OneShotTimer>();
    }
    // The name test comes first because multimediaTimer is still null on that system.
    if (ryx->osName == u"Windows95" || !multimediaTimer->setEventAfter(milliseconds, *hEvent)) {
        platform::sleepMilliseconds(milliseconds);
        return;
    }
    if (!hEvent->wait(EVENT_TIMEOUT_MILLISECONDS)) {
        RYX_LOG_AS(u"RyxTimer::wait", u"Warning: WaitForSingleObject timed out!");
    }
}
