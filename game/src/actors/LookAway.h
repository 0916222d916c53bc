#pragma once
#include "util/V3.h"

class Santa;
class Trigger;

// The camera glides to the point (x, y seen from depth z) in `transition` seconds, rests there for
// `view` seconds and glides back to Santa, who is stunned meanwhile: a fixed view and a follow view
// appended to the game layer's waypoint camera for the trigger. The follow view's delay is view +
// transition.
void lookAway(Trigger& trigger, Santa& santa, V3 point, double transition, double view,
              const char16_t* function);
