/*
 * Supplies the engine's clock. Physical time comes from the performance counter, or from the
 * millisecond clock when there is no counter, and engine time is that less the stretches spent in
 * modes that do not tick. The first reading past five seconds compares the two clocks once and
 * corrects the counter's rate if they disagree by more than 2%.
 */
#include "core/TimeKeeper.h"

#include "core/Logger.h"
#include "core/Ryx.h"

#include <ryx/platform/Clock.h>

#include <cmath>

RuntimeClass TimeKeeper::classRecord(u"TimeKeeper", &TimeKeeper::classRecord, nullptr);

namespace {
// The millisecond clock's resolution range, as the multimedia timer reports it.
constexpr int TIMER_PERIOD_MIN = 1;
constexpr int TIMER_PERIOD_MAX = 1000000;
constexpr double CALIBRATION_DELAY = 5.0;
constexpr double MAXIMUM_DRIFT = 0.02;
}  // namespace

TimeKeeper::TimeKeeper() {
    RYX_LOG(u"Starting...");
    RYX_LOG(u"Multimedia timer granularity: wPeriodMin=%d", TIMER_PERIOD_MIN);
    RYX_LOG(u"Multimedia timer granularity: wPeriodMax=%d", TIMER_PERIOD_MAX);
    timerPeriod = std::min(std::max(1, TIMER_PERIOD_MIN), TIMER_PERIOD_MAX);
    RYX_LOG(u"Using a timer granularity of %d ms.", timerPeriod);
    frequency = platform::queryPerformanceFrequency();
    if (frequency == 0) {
        RYX_LOG(u"QueryPerformanceFrequency failed (no high-performance counter available).");
    } else {
        RYX_LOG(u"Created high performance counter, %I64d Hz.", frequency);
        secondsPerTick = 1.0 / static_cast<double>(frequency);
        bHasPerformanceCounter = true;
        startCount = platform::queryPerformanceCounter();
    }
    platform::sleepMilliseconds(1);
    // One millisecond ahead is the ideal wake time, so the log shows the overshoot: waking after
    // 1.6 ms gives 0.600 ms.
    const double t0 = getTime() + 0.001;
    platform::sleepMilliseconds(1);
    RYX_LOG(u"sleep() accuracy: %.3lf ms.", (getTime() - t0) * 1000);
    absoluteTimeOrigin = platform::timeGetTime() / 1000.0;
    RYX_LOG(u"absoluteTimeOrigin: %.6lf.", absoluteTimeOrigin);
    RYX_LOG(u"Started.");
}

TimeKeeper::~TimeKeeper() = default;

double TimeKeeper::counterElapsed() const {
    // Subtracting as integers first keeps the low digits that a large raw count could lose as a
    // double.
    return static_cast<double>(platform::queryPerformanceCounter() - startCount) * secondsPerTick;
}

// The millisecond clock wraps every 49.7 days: the difference is taken in unsigned 32-bit arithmetic.
double TimeKeeper::absoluteElapsed() const {
    // Rounding recovers the whole millisecond that the division by 1000 may have left slightly
    // below it. Across a wrap, an origin of 4294967290 and a clock at 4 give 10 ms.
    const auto originMilliseconds = static_cast<uint32_t>(std::llround(absoluteTimeOrigin * 1000));
    return static_cast<uint32_t>(platform::timeGetTime() - originMilliseconds) / 1000.0;
}

double TimeKeeper::getPhysicalTime() {
    double elapsed;
    if (bHasPerformanceCounter) {
        elapsed = counterElapsed();
        if (elapsed > CALIBRATION_DELAY && !bCalibrated) {
            calibrate(elapsed);
            bCalibrated = true;
        }
    } else {
        elapsed = absoluteElapsed();
    }
    if (elapsed < lastPhysicalTime) {
        elapsed = lastPhysicalTime;
    }
    lastPhysicalTime = elapsed;
    return elapsed;
}

void TimeKeeper::calibrate(double counterSeconds) {
    const char16_t* function = u"TimeKeeper::getPhysicalTime";
    RYX_LOG_AS(function, u"Calibrating timerPeriod...");
    const double absolute = absoluteElapsed();
    RYX_LOG_AS(function, u"getAbsoluteTime() delta: %.9lf", absolute);
    RYX_LOG_AS(function, u"QueryPerformanceCounter() delta: %.9lf", counterSeconds);
    const double drift = (counterSeconds - absolute) / absolute;
    RYX_LOG_AS(function, u"QueryPerformanceCounter() drift: %.9lf%%", drift * 100);
    if (std::fabs(drift) <= MAXIMUM_DRIFT) {
        return;
    }
    RYX_LOG_AS(function, u"WARNING: Skew is too great. Calibrating...");
    // Moving startCount back offsets the new scale, so the current reading stays put and only the
    // later rate changes. With 5.5 s counted against 5 s at 10 MHz, drift is 0.1 and the
    // correction 5,500,000 ticks; 60,500,000 ticks at 5/5.5 of the old tick length still read 5.5
    // s.
    const int64_t correction = static_cast<int64_t>(static_cast<double>(frequency) * counterSeconds * drift);
    RYX_LOG_AS(function, u"HPCdrift: %I64d", correction);
    const double scale = absolute / counterSeconds;
    RYX_LOG_AS(function, u"Period scaling factor: %.6lf", scale);
    startCount -= correction;
    secondsPerTick *= scale;
    RYX_LOG_AS(function, u"QueryPerformanceCounter() delta (after adjustment): %.9lf", counterElapsed());
}

// Engine time keeps running while stopped and falls back on resuming: stopping at 12 s and
// resuming at 20 s adds 8 s to discardedTime, and getTime continues from 12. bTickWhilePaused
// decides which pair of modes counts, so it must hold the same value at both ends of a stretch.
void TimeKeeper::onRYXmodeChange(int oldMode, int newMode) {
    const bool paused = ryx && ryx->bTickWhilePaused;
    const int tickingMode = paused ? MODE_PAUSED : MODE_OK;
    const int stoppedMode = tickingMode - 1;
    if (oldMode == tickingMode && newMode == stoppedMode) {
        discardStart = getPhysicalTime();
        RYX_LOG(u"Starting to discard time at %.3lf.", discardStart);
    } else if (oldMode == stoppedMode && newMode == tickingMode) {
        discardedTime += getPhysicalTime() - discardStart;
        RYX_LOG(u"Discarded time is now %.3lf.", discardedTime);
    }
}
