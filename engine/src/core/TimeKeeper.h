#pragma once
#include "object/RyxBase.h"

#include <cstdint>

// Seconds since the engine started from the performance counter, checked once against the
// millisecond clock, never running backwards, and without the stretches in which frames did not tick.
class TimeKeeper : public RyxBase {
    RYX_DECLARE_CLASS()

public:
    TimeKeeper();
    ~TimeKeeper() override;

    // Seconds since start, never decreasing.
    double getPhysicalTime();
    // Physical time less the discarded stretches: the engine time.
    double getTime() { return getPhysicalTime() - discardedTime; }
    void onRYXmodeChange(int oldMode, int newMode) override;

    int64_t startCount = 0;
    int64_t frequency = 0;
    double secondsPerTick = 0;
    bool bHasPerformanceCounter = false;
    int timerPeriod = 0;
    double discardStart = 0;
    double discardedTime = 0;
    double lastPhysicalTime = 0;
    double absoluteTimeOrigin = 0;
    bool bCalibrated = false;

private:
    double counterElapsed() const;
    double absoluteElapsed() const;
    void calibrate(double counterSeconds);
};
