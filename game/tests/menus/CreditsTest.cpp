/*
 * Checks the scrolling credits, first the list of lines by itself and then the screen that holds
 * it. A line's height decides its alpha and when it is removed, so the tests place lines at chosen
 * heights or let frames carry them upwards. The screen closes by itself after a fixed time or at
 * once on a key.
 */
#include "menus/ContextCredits.h"
#include "menus/ContextCreditsMenu.h"
#include "support/MenuScreenTest.h"
#include "text/FontQuad.h"
#include "text/TextLabel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float TOP = 240.0f;
constexpr float BOTTOM = -240.0f;

class CreditsTest : public MenuScreenTest {};

TEST_F(CreditsTest, LinesFadeInAtTheBottomAndOutAtTheTop) {
    struct Row {
        float y;
        uint32_t alpha;
    };
    // The top fade is 50 units long, so 25 below the top gives 127.5, rounded to 128. The bottom
    // fade runs from 40 to 100 above the edge, with its middle at 70.
    const Row rows[] = {{TOP - 25, 128},  {TOP, 0},         {TOP - 50, 255},    {TOP - 60, 255},
                        {BOTTOM + 40, 0}, {BOTTOM + 30, 0}, {BOTTOM + 70, 128}, {BOTTOM + 100, 255}};
    for (const Row& row : rows) {
        EXPECT_EQ(ContextCredits::alphaAt(row.y, TOP, BOTTOM), row.alpha) << row.y;
    }
}

TEST_F(CreditsTest, LinesWithoutRedAreHalvedHiddenAtNoughtAndRemovedPastTheTop) {
    ContextCredits credits;
    // With the cursor at 0 and the scroll velocity cleared below, the lines stay at the heights
    // given to addLine.
    credits.cursorY = 0;
    credits.addLine(0, 0xFF00FFFFu, u"cyan", u"");
    credits.addLine(TOP - 25, 0xFFFFFFFFu, u"fading", u"");
    credits.addLine(TOP + 64, 0xFFFFFFFFu, u"leaving", u"");
    credits.addLine(TOP + 63, 0xFFFFFFFFu, u"staying", u"");
    credits.scrollVelocity = V3(0, 0, 0);
    credits.tickContents(0, 0);
    auto* cyan = static_cast<TextLabel*>(credits.lines->firstChild);
    auto* fading = static_cast<TextLabel*>(cyan->next);
    auto* leaving = static_cast<TextLabel*>(fading->next);
    auto* staying = static_cast<TextLabel*>(leaving->next);
    // Cyan has no red, so its full alpha of 255 is halved and cut to 127.
    EXPECT_EQ(cyan->color >> 24, 127u);
    EXPECT_EQ(fading->color >> 24, 128u);
    EXPECT_TRUE(leaving->bHidden);
    EXPECT_FALSE(leaving->bPendingDelete);
    // A line exactly 64 above the top is hidden but kept; the limit has to be exceeded before it
    // is marked. The siblings were fetched before this tick, while the whole list was certain to
    // be there.
    leaving->position.y += 0.5f;
    credits.tickContents(0, 0);
    EXPECT_TRUE(leaving->bPendingDelete);
    EXPECT_FALSE(staying->bPendingDelete);
}

TEST_F(CreditsTest, TwoColumnRowsMeetAtTheCentreAndSwapRightToLeft) {
    ContextCredits credits;
    credits.addRow(u"Music", u"Someone");
    auto* row = static_cast<TextLabel*>(credits.lines->firstChild);
    EXPECT_EQ(row->text, u"Music      Someone");
    EXPECT_EQ(row->textFlags, ContextCredits::LEFT_EDGE);
    EXPECT_LT(row->position.x, 0.0f);
    EXPECT_EQ(row->position.y, -240.0f);
    // Each row moves the cursor down by 1.15 font heights, which sets where the next row starts.
    EXPECT_FLOAT_EQ(credits.cursorY, -240.0f - 1.15f * static_cast<float>(global->fontMedium->fontHeight));
    shell.engine().pLanguage->bRightToLeft = 1;
    credits.addRow(u"Music", u"Someone");
    // The language belongs to the shell's engine and not to this credits object, so the flag is
    // put back as soon as the row is built.
    shell.engine().pLanguage->bRightToLeft = 0;
    EXPECT_EQ(static_cast<TextLabel*>(credits.lines->lastChild)->text, u"Someone      Music");
}

TEST_F(CreditsTest, TheScreenScrollsThirtyUnitsASecondAndClosesAt65Seconds) {
    auto* menu = open(new ContextCreditsMenu);
    auto* version = dynamic_cast<TextLabel*>(menu->firstChild);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->position, V3(396, -238, 0));
    EXPECT_EQ(version->textFlags, 0x28);
    EXPECT_NE(version->text.find(u" 1x"), std::u16string::npos);
    auto* title = static_cast<TextLabel*>(menu->credits->lines->firstChild);
    const float start = title->position.y;
    for (int i = 0; i < 60; ++i) {
        shell.frame();
    }
    EXPECT_NEAR(title->position.y - start, 30.0f, 0.01f);
    const double step = 1.0 / 30;
    // Stops before the step that would pass 65 seconds. The assertion inside also guards the loop
    // condition: once the screen has left the stack, menu must not be read again.
    while (menu->time + step <= 65.0) {
        shell.frame(step);
        ASSERT_EQ(stack().topScreen(), menu);
    }
    // One frame passes the time limit and one more lets the stack drop the screen.
    shell.frame(step);
    shell.frame(step);
    EXPECT_EQ(stack().topScreen(), nullptr);
}

TEST_F(CreditsTest, SpaceClosesTheCredits) {
    open(new ContextCreditsMenu);
    frameWithKey(57);
    shell.frame();
    EXPECT_EQ(stack().topScreen(), nullptr);
}

} // namespace
