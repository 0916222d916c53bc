/*
 * Tests a value against an inclusive range, moves it inside, and logs the value together with its
 * replacement when it lies outside.
 */
#include "world/LevelLimit.h"

#include "core/Logger.h"
#include "object/RyxBase.h"

#include <algorithm>
#include <cmath>
#include <string>

bool LevelLimit::holds(double value) const {
    return value >= least && value <= most;
}

double LevelLimit::clamp(double value) const {
    // std::clamp would hand a NaN back unchanged, since both of its comparisons fail, so that case
    // is decided first.
    return std::isnan(value) ? least : std::clamp(value, least, most);
}

int32_t LevelLimit::clampCount(int32_t value) const {
    return static_cast<int32_t>(clamp(static_cast<double>(value)));
}

void LevelLimit::reportOutside(const RyxBase& owner, double value) const {
    if (holds(value)) {
        return;
    }
    RYX_LOG_AS(u"LevelLimit::reportOutside", u"%s %g of object %d lies outside %g to %g: %g is used.",
               std::u16string(name), value, owner.objectUID, least, most, clamp(value));
}
