#pragma once
#include "util/PixelRect.h"
#include "util/V3.h"

#include <cstdint>

// One frame of an image: its pixel rectangle (y downward) and the shift of its drawn origin, in the
// pixels of the image file.
struct SkinRecord {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Positive x moves the drawn frame right, positive y moves it down.
    int32_t originAdjustX = 0;
    int32_t originAdjustY = 0;

    PixelRect sourceRect() const { return {left, top, top + height, left + width}; }

    // The anchor of the frame's quad at a graphics scale (hq2x) of 1 or 2: half a pixel for an odd side,
    // so that the texels of a frame centred on a whole world unit fall on pixel boundaries, then the
    // origin adjustment.
    V3 anchor(int scale) const {
        V3 result;
        if (width > 0 && width % 2 == 1) {
            result.x -= 0.5f / float(scale);
        }
        if (height > 0 && height % 2 == 1) {
            result.y += 0.5f / float(scale);
        }
        result.x -= float(originAdjustX) / float(scale);
        result.y += float(originAdjustY) / float(scale);
        return result;
    }

    bool operator==(const SkinRecord& other) const = default;
};
