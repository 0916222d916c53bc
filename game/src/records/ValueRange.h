#pragma once
#include <cstdint>
#include <string_view>

// The values a loaded record field may hold; anyone can write a validly signed file.
struct ValueRange {
    int32_t min;
    int32_t max;
    // What loading puts in place of a value outside the range.
    int32_t fallback;

    bool contains(int64_t value) const { return value >= min && value <= max; }
};

// Replaces a value outside the range by the range's fallback, with a log line naming the field.
// True when the value was replaced.
bool keepInRange(int32_t& value, const ValueRange& range, std::u16string_view field);
// A NaN or infinite double becomes 0, with a log line. True when it was replaced.
bool keepFinite(double& value, std::u16string_view field);
