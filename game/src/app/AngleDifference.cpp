#include "app/AngleDifference.h"

#include <cmath>

namespace {

constexpr float PI = 3.1415927f;
constexpr float TWO_PI = 6.2831855f;

float wrapped(float angle) {
    float result = std::fmod(angle, TWO_PI);
    if (angle < 0) {
        result += TWO_PI;
    }
    return result;
}

} // namespace

float angleDifference(float a, float b) {
    const float d = wrapped(b) - wrapped(a);
    if (d > 0) {
        return d < PI ? d : d - TWO_PI;
    }
    if (d < 0) {
        return -d < PI ? d : d + TWO_PI;
    }
    return 0;
}
