/*
 * Subtracts the wrapped angles and takes the shorter way round: from 0.1 to 6.2 the raw 6.1
 * becomes about -0.18.
 */
#include "app/AngleDifference.h"

#include "util/MathUtils.h"

float angleDifference(float a, float b) {
    const float d = wrapAngle(b) - wrapAngle(a);
    if (d > 0.0f) {
        return d < kPi ? d : d - kTwoPi;
    }
    if (d < 0.0f) {
        return -d < kPi ? d : d + kTwoPi;
    }
    return 0.0f;
}
