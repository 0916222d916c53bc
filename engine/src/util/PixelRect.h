#pragma once
#include <cstdint>

// An integer rectangle in pixels, y downward; right and bottom are exclusive. The fields keep their
// stored order: bottom before right.
struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t right = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool operator==(const PixelRect& other) const = default;
};
