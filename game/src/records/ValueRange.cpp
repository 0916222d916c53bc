/*
 * Checks loaded values in place: an accepted value is left alone without a log line, while a
 * rejected one is logged and then overwritten. ProfileManager::validate adds up the returned flags
 * to count replacements.
 */
#include "records/ValueRange.h"

#include "core/Logger.h"

#include <cmath>
#include <string>

bool keepInRange(int32_t& value, const ValueRange& range, std::u16string_view field) {
    if (range.contains(value)) {
        return false;
    }
    RYX_LOG(u"%s holds %d, outside %d to %d; using %d.", std::u16string(field), value, range.min, range.max,
            range.fallback);
    value = range.fallback;
    return true;
}

bool keepFinite(double& value, std::u16string_view field) {
    if (std::isfinite(value)) {
        return false;
    }
    RYX_LOG(u"%s holds no finite number; using 0.", std::u16string(field));
    value = 0.0;
    return true;
}
