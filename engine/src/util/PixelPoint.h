#pragma once
#include <cstdint>

// An integer point in pixels, y downward.
struct PixelPoint {
    int32_t x = 0;
    int32_t y = 0;
};
