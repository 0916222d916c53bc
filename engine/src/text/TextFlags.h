#pragma once
#include "util/V3.h"

#include <cstdint>

// The raw line metrics of a font (pixels at scale 1) that text layout needs.
struct FontLineMetrics {
    int32_t fontHeightRaw = 0;
    int32_t fontBaselineRaw = 0;
    int32_t fontUppercaseLineRaw = 0;
};

// The bits that every text drawing and measuring call takes, and where they put the text's origin.
class TextFlags {
  public:
    static constexpr int CENTRE = 0x4;
    static constexpr int RIGHT = 0x8;
    static constexpr int CENTRE_ON_LINE = 0x10;
    static constexpr int BOTTOM = 0x20;
    static constexpr int CAPITALS_MIDDLE = 0x40;
    static constexpr int BASELINE = 0x80;
    static constexpr int NO_FONT_CACHE = 0x100;
    static constexpr int GDI_FONT = 0x200;

    // The origin of a text of that raw width, in raw pixels with y upward: every set layout bit adds its
    // offset in turn, so combined bits accumulate.
    static V3 layoutOrigin(int flags, int32_t width, const FontLineMetrics& metrics);
};
