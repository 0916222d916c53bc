/*
 * Checks the arithmetic that fits an 800 by 480 field of view into back buffers and windows of
 * other shapes. chooseFit picks stretching or bars, and viewportFor turns that choice into a
 * rectangle, so the first test feeds one into the other. The remaining tests cover window sizes,
 * the pixel scale and the way back from a screen point to the field of view. The functions keep no
 * state between calls here.
 */
#include "render/DisplayLayout.h"

#include <gtest/gtest.h>

namespace {

// Height over width, 0.6, the inverse of the usual way of giving an aspect.
constexpr float FOV_ASPECT = 480.0f / 800.0f;

struct FitCase {
    int32_t width;
    int32_t height;
    bool bAllowLetterbox;
    ViewportFit fit;
    ViewportRect viewport;
};

TEST(DisplayLayout, ViewportOfEachBackBuffer) {
    // For 1024 by 768 the height is 1024 x 0.6 = 614 after truncation, and the 154 rows left over
    // are split into bars of 77. 1920 by 1080 has 0.5625 instead of 0.6 and is stretched all the
    // same, without bars.
    const FitCase cases[] = {
        {1024, 768, true, ViewportFit::Letterboxed, {0, 77, 1024, 691}},
        // 1080 / 0.6f truncates to 1799, rounded down to even.
        {2560, 1080, true, ViewportFit::Pillarboxed, {381, 0, 2179, 1080}},
        {1920, 1080, true, ViewportFit::Stretched, {0, 0, 1920, 1080}},
        {800, 480, true, ViewportFit::Stretched, {0, 0, 800, 480}},
        {1280, 1024, true, ViewportFit::Letterboxed, {0, 128, 1280, 896}},
        {1024, 768, false, ViewportFit::Stretched, {0, 0, 1024, 768}},
        {2560, 1080, false, ViewportFit::Stretched, {0, 0, 2560, 1080}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " letterbox " << c.bAllowLetterbox);
        const ViewportFit fit = DisplayLayout::chooseFit(c.width, c.height, FOV_ASPECT, c.bAllowLetterbox);
        EXPECT_EQ(fit, c.fit);
        const ViewportRect rect = DisplayLayout::viewportFor(fit, c.width, c.height, FOV_ASPECT);
        EXPECT_EQ(rect.left, c.viewport.left);
        EXPECT_EQ(rect.top, c.viewport.top);
        EXPECT_EQ(rect.right, c.viewport.right);
        EXPECT_EQ(rect.bottom, c.viewport.bottom);
    }
}

struct WindowCase {
    int32_t requestedWidth;
    int32_t availableWidth;
    int32_t availableHeight;
    int32_t width;
    int32_t height;
};

TEST(DisplayLayout, WindowHeightFollowsTheFovAndShrinksToTheAvailableSpace) {
    // In the second row 1366 is first cut to 1346, whose height of 807 exceeds 688. The height
    // then becomes 688 and the width follows from it: 688 / 0.6 = 1146.
    const WindowCase cases[] = {
        {800, 1004, 728, 800, 480},    // the safe mode on a common desktop
        {1366, 1346, 688, 1146, 688},  // limited by width, then by height
        {1001, 2000, 2000, 1000, 600}, // odd sizes round down to even
        {3000, 1004, 0, 1004, 602},    // no height limit known
        {1, 1004, 728, 2, 2},          // never smaller than two pixels
        {400, -20, -40, 400, 240},     // an empty work area limits nothing
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.requestedWidth);
        int32_t width = 0;
        int32_t height = 0;
        DisplayLayout::fitWindow(c.requestedWidth, FOV_ASPECT, c.availableWidth, c.availableHeight, width,
                                 height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

// At 640, below the field of view's 800, the scale is the ratio halved: 1.25 / 2 = 0.625, with z
// at 0.5. At 800 and at 1200 it is exactly 1, while 1024 in between gives the plain ratio, about
// 0.78.
TEST(DisplayLayout, PixelScaleByViewportWidth) {
    const V3 small = DisplayLayout::pixelScaleFor(640, 384, 800, 480);
    EXPECT_FLOAT_EQ(small.x, 800.0f / 640.0f / 2.0f);
    EXPECT_FLOAT_EQ(small.y, 480.0f / 384.0f / 2.0f);
    EXPECT_FLOAT_EQ(small.z, 0.5f);
    EXPECT_EQ(DisplayLayout::pixelScaleFor(1200, 720, 800, 480), V3(1, 1, 1));
    EXPECT_EQ(DisplayLayout::pixelScaleFor(800, 480, 800, 480), V3(1, 1, 1));
    const V3 between = DisplayLayout::pixelScaleFor(1024, 614, 800, 480);
    EXPECT_FLOAT_EQ(between.x, 800.0f / 1024.0f);
    EXPECT_FLOAT_EQ(between.y, 480.0f / 614.0f);
    EXPECT_FLOAT_EQ(between.z, 1.0f);
}

TEST(DisplayLayout, ScreenToFovMeasuresUpwardFromTheViewportsBottomAndClamps) {
    const ViewportRect letterboxed{0, 77, 1024, 691};
    EXPECT_EQ(DisplayLayout::screenToFov(letterboxed, 800, 480, 0, 77, 3), V3(0, 480, 3));
    EXPECT_EQ(DisplayLayout::screenToFov(letterboxed, 800, 480, 1024, 691, 0), V3(800, 0, 0));
    // The viewport is 614 high, so y 384 lies (691 - 384) / 614 = half way up, which is 240.
    EXPECT_EQ(DisplayLayout::screenToFov(letterboxed, 800, 480, 512, 384, 0), V3(400, 240, 0));
    // A point in the upper bar and left of the window lands on the nearest corner.
    EXPECT_EQ(DisplayLayout::screenToFov(letterboxed, 800, 480, -50, 10, 0), V3(0, 480, 0));
    // An empty viewport has no size to divide by and gives the origin.
    EXPECT_EQ(DisplayLayout::screenToFov(ViewportRect{5, 5, 5, 5}, 800, 480, 100, 100, 0), V3(0, 0, 0));
}

} // namespace
