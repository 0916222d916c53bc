/*
 * Checks the in-level display by ticking its touch buttons against injected contacts and by
 * reading the lists of texts and sprites it returns for a given controller state. A test first
 * writes statistics, bonus time or configuration and then asks the HUD, so rendering is needed in
 * the last test alone, which counts renderables. Positions have their origin in the middle of the
 * screen, while contacts count from a corner 400 and 240 units away. The counter, the button glow
 * and the message lines move on only when a test ticks them.
 */
#include "support/LayerTest.h"

#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "input/TouchContact.h"
#include "io/ResourceManager.h"
#include "level/ContextHud.h"
#include "level/GameController.h"
#include "level/HudTouchButton.h"
#include "level/SpeechBubble.h"
#include "level/SpriteText.h"
#include "level/TextGlyph.h"
#include "render/Renderable.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using ContextHudTest = LayerTest;

std::vector<std::u16string> textsOf(const std::vector<ContextHud::HudText>& texts) {
    std::vector<std::u16string> result;
    for (const ContextHud::HudText& text : texts) {
        result.push_back(text.text);
    }
    return result;
}

TEST_F(ContextHudTest, ButtonsAndIconsFollowTheArrowPlacement) {
    // The arrows are 90 units apart and have a radius of 45, so their squares meet without a gap:
    // -350 + 45 = -260 - 45 = -305. Jump takes the opposite side.
    const struct {
        int32_t placement;
        V3 left;
        V3 right;
        V3 jump;
    } rows[] = {
        {ContextHud::ARROWS_LEFT, {-350, -190, 0}, {-260, -190, 0}, {350, -190, 0}},
        {ContextHud::ARROWS_RIGHT, {260, -190, 0}, {350, -190, 0}, {-350, -190, 0}},
    };
    for (const auto& row : rows) {
        // Set before the HUD is built, as the positions are checked without a tick in between.
        global->configuration.arrowPlacement = row.placement;
        ContextHud hud;
        EXPECT_EQ(hud.leftButton->position, row.left) << row.placement;
        EXPECT_EQ(hud.rightButton->position, row.right) << row.placement;
        EXPECT_EQ(hud.jumpButton->position, row.jump) << row.placement;
        EXPECT_EQ(hud.leftButton->radius, 45.0f);
        EXPECT_FALSE(hud.leftButton->bPressedContactsOnly);
        EXPECT_TRUE(hud.jumpButton->bPressedContactsOnly);
        EXPECT_EQ(hud.pauseIcon->position, V3(365, 205, 0));
        EXPECT_EQ(hud.helpIcon->position, V3(295, 205, 0));
        EXPECT_EQ(hud.statisticsIcon->position, V3(225, 205, 0));
        EXPECT_EQ(hud.mapIcon->position, V3(155, 205, 0));
        EXPECT_EQ(hud.mapIcon->scaleMode, Renderable::SCALE_ASPECT_CORRECTED);
        EXPECT_EQ(hud.leftButton->glow.current, 128.0f);
        EXPECT_EQ(hud.countChildren(), 7);
    }
}

TEST_F(ContextHudTest, ArrowsFollowEveryContactOnTheirSquare) {
    ContextHud& hud = makeHud();
    // The left arrow's centre, (-350, -190), is (50, 50) in contact coordinates. A contact counts
    // while both offsets are below 45, so (90, 90) hits although it is about 57 units away, and
    // (50, 96) misses with an offset of 46. The pressed flag makes no difference here.
    const struct {
        float x;
        float y;
        bool bPressedFlag;
        bool bOnLeft;
    } rows[] = {
        {94, 50, true, true},  {90, 90, true, true},  {95, 50, true, false}, // 45 from the centre is outside
        {94, 50, false, true}, {50, 94, false, true}, {50, 96, false, false}, {50, 4, true, false},
    };
    for (const auto& row : rows) {
        // A contact left from an earlier row could still hold the arrow down.
        clearContacts();
        addContact(row.x, row.y, row.bPressedFlag);
        hud.leftButton->tick(0, FRAME);
        EXPECT_EQ(hud.leftButton->bPressed, row.bOnLeft) << row.x << ", " << row.y;
    }
}

TEST_F(ContextHudTest, JumpReactsOnlyInTheFrameOfThePress) {
    ContextHud& hud = makeHud();
    // This is the jump button's centre, 350 + 400 and -190 + 240, so the pressed flag is all that
    // changes between the two ticks.
    TouchContact& finger = addContact(750, 50, true);
    hud.jumpButton->tick(0, FRAME);
    EXPECT_TRUE(hud.jumpButton->bPressed);
    finger.bPressed = false;
    hud.jumpButton->tick(0, FRAME);
    EXPECT_FALSE(hud.jumpButton->bPressed);
}

TEST_F(ContextHudTest, APressFlashesTheButtonWhichFadesBackToHalf) {
    ContextHud& hud = makeHud();
    addContact(94, 50, true);
    hud.leftButton->tick(0, FRAME);
    EXPECT_EQ(hud.leftButton->color >> 24, 255u);
    clearContacts();
    // Alpha drops from 255 to 128 in eight ticks, 15.875 each with the fraction cut off: 239.125
    // gives 239, 223.25 gives 223. The ninth value shows that it stops at 128.
    const uint32_t expected[] = {239, 223, 207, 191, 175, 159, 143, 128, 128};
    for (uint32_t alpha : expected) {
        hud.leftButton->tick(0, FRAME);
        EXPECT_EQ(hud.leftButton->color >> 24, alpha);
    }
}

TEST_F(ContextHudTest, PointsCountUpOverFourFifthsOfASecondAndStopOnTheTruePoints) {
    ContextHud& hud = makeHud();
    // Even without points the counter runs to 3, three above the true value; the text is held at
    // the true value.
    for (int frame = 0; frame < 32; ++frame) {
        hud.tickContents(0, FRAME);
    }
    EXPECT_EQ(hud.pointsCounter.current, 3.0f);
    EXPECT_EQ(textsOf(hud.counterTexts(controller()))[0], u"0");
    controller().runStats.points = 10000;
    // The counter now runs from 3 to 10,003. Sixteen frames of 1/32 s are 0.5 of its 0.8 s, so it
    // stands at 3 + 0.625 * 10,000 = 6,253.
    for (int frame = 0; frame < 16; ++frame) {
        hud.tickContents(0, FRAME);
    }
    EXPECT_EQ(textsOf(hud.counterTexts(controller()))[0], u"6,253");
    // Ten more ticks make 26, just past the 25.6 that 0.8 s takes, so the counter has reached its
    // end and the text is cut back to 10,000.
    for (int frame = 16; frame < 26; ++frame) {
        hud.tickContents(0, FRAME);
    }
    EXPECT_EQ(hud.pointsCounter.current, 10003.0f);
    const ContextHud::HudText points = hud.counterTexts(controller())[0];
    EXPECT_EQ(points.text, u"10,000");
    EXPECT_EQ(points.position, V3(-395, 235, 0));
    EXPECT_EQ(points.colour, 0xCCFFFFFFu);
    EXPECT_EQ(points.flags, 3);
    EXPECT_EQ(points.font, global->fontMedium);
}

TEST_F(ContextHudTest, BannerSlidesRightPerRequiredPresentAndSlotsFillAsTheyArrive) {
    ContextHud& hud = makeHud();
    std::vector<ContextHud::HudSprite> sprites = hud.bannerSprites(controller());
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].position, V3(-520, 240, 0));
    // The banner moves 24 units right per required present: -520 + 10 * 24 = -280.
    controller().runStats.presentsNeeded = 10;
    controller().runStats.presentsDelivered = 3;
    sprites = hud.bannerSprites(controller());
    // The banner comes first, so slot n is at index n. The slots stand 24 units apart, from -300
    // to -300 + 9 * 24 = -84.
    ASSERT_EQ(sprites.size(), 11u);
    EXPECT_EQ(sprites[0].position, V3(-280, 240, 0));
    EXPECT_EQ(sprites[1].position, V3(-300, 220, 0));
    EXPECT_EQ(sprites[10].position, V3(-84, 220, 0));
    // Three presents have arrived: index 3 is the last filled slot and index 4 the first empty
    // one.
    EXPECT_EQ(sprites[3].colour, 0xCCFFFFFFu);
    EXPECT_EQ(sprites[3].skin, FIND_RESOURCE(Skin, u"gui-game-hud:2"));
    EXPECT_EQ(sprites[4].colour, 0x80FFFFFFu);
    EXPECT_EQ(sprites[4].skin, FIND_RESOURCE(Skin, u"gui-game-hud:1"));
}

TEST_F(ContextHudTest, ClockShowsTheElapsedTimeLowerInTouchMode) {
    ContextHud& hud = makeHud();
    // This reads as 02:05, whole minutes and whole seconds with the fraction dropped.
    controller().runStats.time = 125.9;
    EXPECT_EQ(hud.counterTexts(controller()).size(), 1u) << "the clock option is off";
    global->configuration.bInGameClock = true;
    const struct {
        int mode;
        float y;
    } rows[] = {{RyxInput::INPUT_MODE_MOUSE, 228}, {RyxInput::INPUT_MODE_TOUCH, 168}};
    for (const auto& row : rows) {
        input().inputMode = row.mode;
        const std::vector<ContextHud::HudText> texts = hud.counterTexts(controller());
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(textsOf(texts), (std::vector<std::u16string>{u"0", u"02", u":", u"05"}));
        EXPECT_EQ(texts[1].position, V3(347, row.y, 0));
        EXPECT_EQ(texts[2].position, V3(350, row.y, 0));
        EXPECT_EQ(texts[3].position, V3(353, row.y, 0));
        EXPECT_EQ(texts[1].flags, 9);
        EXPECT_EQ(texts[2].flags, 5);
        EXPECT_EQ(texts[3].flags, 3);
        EXPECT_EQ(texts[2].font, global->fontMediumOutline);
    }
}

TEST_F(ContextHudTest, BonusCountdownTurnsRedInTheLastFiveSeconds) {
    ContextHud& hud = makeHud();
    controller().bonusTimeLeft = 7.5f;
    EXPECT_TRUE(hud.countdownTexts(controller()).empty()) << "only on bonus levels";
    controller().bBonusLevel = true;
    // Below five seconds green and blue shrink with the time left: 2.5 / 5 * 255 = 127.5 gives
    // 0x7F, and 0 leaves pure red. 7.5 lies above that range and stays white.
    const struct {
        float left;
        std::vector<std::u16string> texts;
        uint32_t colour;
    } rows[] = {
        {7.5f, {u"07", u".", u"50"}, 0xFFFFFFFF},
        {2.5f, {u"02", u".", u"50"}, 0xFFFF7F7F},
        {0.0f, {u"00", u".", u"00"}, 0xFFFF0000},
    };
    for (const auto& row : rows) {
        controller().bonusTimeLeft = row.left;
        const std::vector<ContextHud::HudText> texts = hud.countdownTexts(controller());
        EXPECT_EQ(textsOf(texts), row.texts) << row.left;
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0].colour, row.colour) << row.left;
        EXPECT_EQ(texts[0].position, V3(-16, 215, 0));
        EXPECT_EQ(texts[1].position, V3(0, 215, 0));
        EXPECT_EQ(texts[2].position, V3(16, 215, 0));
        EXPECT_EQ(texts[0].flags, 8);
        EXPECT_EQ(texts[1].flags, 4);
        EXPECT_EQ(texts[2].flags, 2);
    }
}

TEST_F(ContextHudTest, MessageLinesKeepTheirCaptionsForReuse) {
    ContextHud& hud = makeHud();
    EXPECT_EQ(hud.messageLine1.font, global->fontLarge);
    EXPECT_EQ(hud.messageLine2.font, global->fontMediumOutline);
    hud.messageLine1.setText(u"12", 0.5);
    // Forty frames outlast the half second of the text. The glyphs must be gone by then, but the
    // line itself must not be marked for deletion.
    for (int frame = 0; frame < 40; ++frame) {
        hud.tickContents(0, FRAME);
    }
    EXPECT_EQ(hud.messageLine1.countChildren(), 0);
    EXPECT_FALSE(hud.messageLine1.bPendingDelete);
}

// The extent in y of a line's glyphs.
std::pair<float, float> glyphExtent(const SpriteText& line) {
    // The start values are the wrong way round, so a line without glyphs returns bottom above top,
    // which the caller's ASSERT_LT checks catch.
    float bottom = 1e9f;
    float top = -1e9f;
    for (auto* link = line.firstChild; link; link = link->next) {
        const auto* glyph = static_cast<const TextGlyph*>(link);
        const Skin& quad = *glyph->pSkin;
        // Scale and rotation are left out, so this holds for upright glyphs at their own size.
        const float centre = glyph->position.y + quad.centre.y - quad.anchor.y;
        bottom = std::min(bottom, centre - quad.height / 2);
        top = std::max(top, centre + quad.height / 2);
    }
    return {bottom, top};
}

// The camera starts a level centred on Santa, whose hat reaches SpeechBubble::HERO_TOP above the
// centre: the title, "GO!" and the level number are drawn above it, line 2 above line 1, and below a
// bonus level's countdown, which is drawn in line 1's font.
TEST_F(ContextHudTest, MessageLinesStayBetweenSantaAndTheCountdownWhenTheCameraIsOnHim) {
    ContextHud& hud = makeHud();
    controller().bBonusLevel = true;
    controller().bonusTimeLeft = 50;
    const std::vector<ContextHud::HudText> countdown = hud.countdownTexts(controller());
    ASSERT_FALSE(countdown.empty());
    // The HUD returns the countdown as texts, not glyphs, so a line with the same font and height
    // is built to measure it.
    SpriteText countdownLine(countdown.front().font, 0, countdown.front().position.y, 0);
    countdownLine.setText(u"50", 5.0);
    hud.messageLine1.setText(u"1234567890", 5.0);
    hud.messageLine2.setText(u"12", 5.0);
    hud.tickContents(0, FRAME);
    const auto [bottom1, top1] = glyphExtent(hud.messageLine1);
    const auto [bottom2, top2] = glyphExtent(hud.messageLine2);
    const auto [countdownBottom, countdownTop] = glyphExtent(countdownLine);
    ASSERT_LT(bottom1, top1);
    ASSERT_LT(bottom2, top2);
    ASSERT_LT(countdownBottom, countdownTop);
    EXPECT_GT(bottom1, SpeechBubble::HERO_TOP);
    EXPECT_GT(bottom2, top1);
    EXPECT_LT(top2, countdownBottom);
}

TEST_F(ContextHudTest, DrawsTheLayerInPlayAndNothingWhileEditing) {
    ContextHud& hud = makeHud();
    controller().runStats.presentsNeeded = 2;
    controller().bBonusLevel = true;
    controller().bonusTimeLeft = 3;
    hud.messageLine1.setText(u"1", 1.0);
    Ryx& engine = *graphics.engine;
    // The engine's count keeps running, so differences are compared.
    const int before = engine.stats.renderablesConsidered;
    hud.render();
    // Seven children, banner and two slots, the points, the line's glyph and the countdown's five glyphs.
    EXPECT_EQ(engine.stats.renderablesConsidered - before, 7 + 3 + 1 + 1 + 5);
    // No tick has run so far, which is why a glyph time of exactly 0 proves that the tick below
    // did nothing.
    stage->enterEditMode();
    const int editing = engine.stats.renderablesConsidered;
    hud.tickContents(0, FRAME);
    hud.render();
    EXPECT_EQ(engine.stats.renderablesConsidered, editing);
    EXPECT_EQ(static_cast<TextGlyph*>(hud.messageLine1.firstChild)->timeInState, 0.0) << "nothing ticks";
}

} // namespace
