/*
 * Turns layout bits into an offset from the anchor point to the text's upper-left corner.
 */
#include "text/TextFlags.h"

// Flags 0x24 with width 101 and fontHeightRaw 20 give (-50, 20), as the integer halves drop the
// remainder.
V3 TextFlags::layoutOrigin(int flags, int32_t width, const FontLineMetrics& metrics) {
    int32_t x = 0;
    int32_t y = 0;
    if (flags & CENTRE) {
        x -= width / 2;
    }
    if (flags & RIGHT) {
        x -= width;
    }
    if (flags & CENTRE_ON_LINE) {
        y += metrics.fontHeightRaw / 2;
    }
    if (flags & BOTTOM) {
        y += metrics.fontHeightRaw;
    }
    if (flags & CAPITALS_MIDDLE) {
        y += (metrics.fontBaselineRaw + metrics.fontUppercaseLineRaw) / 2;
    }
    if (flags & BASELINE) {
        y += metrics.fontBaselineRaw;
    }
    return {static_cast<float>(x), static_cast<float>(y), 0.0f};
}
