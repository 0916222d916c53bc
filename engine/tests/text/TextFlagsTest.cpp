#include "text/TextFlags.h"

#include <gtest/gtest.h>

TEST(TextFlags, EachLayoutBitAddsItsOffsetAndCombinedBitsAccumulate) {
    // A font 20 pixels high with its baseline at 16 and its capitals' top at 4.
    const FontLineMetrics metrics{20, 16, 4};
    struct Case {
        int flags;
        int32_t width;
        float x;
        float y;
    };
    const Case cases[] = {
        {0, 101, 0, 0},
        {TextFlags::CENTRE | TextFlags::BOTTOM, 101, -50, 20},
        {TextFlags::CENTRE, -101, 50, 0},
        {TextFlags::CENTRE | TextFlags::RIGHT, 100, -150, 0},
        {TextFlags::CENTRE_ON_LINE, 7, 0, 10},
        {TextFlags::CAPITALS_MIDDLE, 7, 0, 10},
        {TextFlags::BOTTOM | TextFlags::BASELINE, 7, 0, 36},
        // Bits 0x1 and 0x2 and the drawing bits leave the origin alone.
        {0x1 | 0x2 | TextFlags::NO_FONT_CACHE | TextFlags::GDI_FONT, 7, 0, 0},
    };
    for (const Case& c : cases) {
        const V3 origin = TextFlags::layoutOrigin(c.flags, c.width, metrics);
        EXPECT_EQ(origin, V3(c.x, c.y, 0)) << std::hex << c.flags;
    }
    EXPECT_EQ(TextFlags::layoutOrigin(TextFlags::CAPITALS_MIDDLE, 0, {12, 9, 2}).y, 5.0f);
}
