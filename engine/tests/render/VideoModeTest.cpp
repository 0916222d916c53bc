/*
 * Checks how a video mode derives its aspect ratio and label: sizes near a known ratio get that
 * ratio, others get none.
 */
#include "render/VideoMode.h"

#include "util/StringUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(VideoMode, LabelsTakeTheFirstNearDecimalRatio) {
    // 1366x768 is about 1.779, not exactly 16:9 (1.778), so the match needs some tolerance.
    const struct {
        int width;
        int height;
        const char16_t* text;
    } cases[] = {
        {1366, 768, u"1366x768 (16:9)"},    {1280, 768, u"1280x768 (5:3)"}, {1280, 1024, u"1280x1024 (5:4)"},
        {1920, 1200, u"1920x1200 (16:10)"}, {720, 480, u"720x480 (3:2)"},   {3840, 1920, u"3840x1920 (2:1)"},
        {1024, 768, u"1024x768 (4:3)"},     {1024, 600, u"1024x600"},       {1920, 1080, u"1920x1080 (16:9)"},
    };
    for (const auto& c : cases) {
        const VideoMode mode(c.width, c.height);
        EXPECT_EQ(wideToUtf8(mode.toString()), wideToUtf8(c.text));
    }
}

TEST(VideoMode, UnlabelledModeKeepsItsSizeAsRatio) {
    const VideoMode mode(1024, 600);
    EXPECT_EQ(mode.aspectX, 1024);
    EXPECT_EQ(mode.aspectY, 600);
}

} // namespace
