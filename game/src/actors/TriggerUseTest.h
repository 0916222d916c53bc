#pragma once
#include "util/V3.h"

#include <cstdint>

class Santa;
class Trigger;

// The use test shared by the usable triggers (telescope, switch, hint). In touch mode the point is the
// tap: it must fall within reach.tap radii of the trigger's bounds centre, and Santa must stand within
// reach.hero radii of its position, else a red "TOO FAR AWAY" rises there. With keys Santa must be in
// the zone. The class's own condition gates both.
struct UseReach {
    float tap;
    float hero;
};

class TriggerUseTest {
  public:
    static constexpr int PRIORITY = 2;
    static constexpr uint32_t TOO_FAR_COLOUR = 0xffff0000;
    static constexpr float TOO_FAR_RISE = 64.0f;
    static constexpr double TOO_FAR_DURATION = 0.75;

    TriggerUseTest(Trigger& trigger, UseReach reach) : trigger(trigger), reach(reach) {}

    bool query(bool bCondition, V3 point, int* priority, float* distance) const;

  private:
    bool queryByTouch(V3 point, int* priority, float* distance) const;
    bool queryByKeys(int* priority, float* distance) const;
    void showTooFarAway() const;

    Trigger& trigger;
    UseReach reach;
};

// Whether the input mode is touch.
bool isTouchInputMode();
// The level's hero as Santa, or null when the hero is another object.
Santa* findSanta(const char16_t* function);
// Santa may act on a trigger: alive (state 1) and not stunned.
bool isSantaReady(const Santa* santa);
