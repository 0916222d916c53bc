/*
 * Checks that scaling a packed colour changes its three low bytes, truncated and held within
 * 0..255, and leaves the top byte, alpha, as it was.
 */
#include "util/UColor.h"

#include <gtest/gtest.h>

namespace {

TEST(UColor, ScaledRgbDimsEachColourChannelTruncatedAndKeepsAlpha) {
    struct Case {
        UColor color;
        float factor;
        UColor expected;
    };
    const Case cases[] = {
        {0xFF80FF01u, 0.5f, 0xFF407F00u},  {0x7FFFFFFFu, 0.5f, 0x7F7F7F7Fu},
        {0x12345678u, 1.0f, 0x12345678u},  {0xABCDEF01u, 0.0f, 0xAB000000u},
        {0x00FF00FFu, 0.25f, 0x003F003Fu}, {0xFFFFFFFFu, 2.0f, 0xFFFFFFFFu},
        {0xFFFFFFFFu, -1.0f, 0xFF000000u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scaledRGB(c.color, c.factor), c.expected) << std::hex << c.color << " x " << c.factor;
    }
    // Fails the build if scaledRGB can no longer be evaluated at compile time.
    static_assert(scaledRGB(0xFF80FF01u, 0.5f) == 0xFF407F00u);
}

} // namespace
