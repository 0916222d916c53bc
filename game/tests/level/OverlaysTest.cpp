/*
 * Steps level overlays frame by frame with simulated keys and touches, and checks how they close,
 * how they lay out their children and what they report. Layout tests call a builder such as
 * local_setHint() or buildFrom() and inspect the children with labelsOf(), firstOverlayOf() and
 * countSkin(). Timing and input tests press something, run frame() and read the flags or result
 * codes set by it. frameNumber serves as the clock, and the timing test rewinds it for each new
 * overlay.
 */
#include "app/Loader.h"
#include "image/MemoryImageFile.h"
#include "input/RyxInput.h"
#include "input/TouchContact.h"
#include "io/ResourceManager.h"
#include "level/ContextHowToPlay.h"
#include "level/ContextPause.h"
#include "level/ContextStatistics.h"
#include "level/MiniMapProjection.h"
#include "level/OverlayHint.h"
#include "level/OverlayMiniMap.h"
#include "menus/ContextOptions.h"
#include "menus/MenuButton.h"
#include "menus/MenuTextPanel.h"
#include "object/ChildIterator.h"
#include "render/Quad.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "support/LevelOverlayStage.h"
#include "support/SyntheticFont.h"
#include "support/TestKeys.h"
#include "text/TextLabel.h"

#include <functional>
#include <vector>

namespace {

// Keeps the order of the children, which the tests rely on: a hint's title comes first and its
// prompt last, and the total of the statistics is second to last.
std::vector<TextLabel*> labelsOf(RyxBase& parent) {
    std::vector<TextLabel*> labels;
    for (ChildIterator it(&parent, 0); !it.bDone; it.next()) {
        if (auto* label = dynamic_cast<TextLabel*>(it.current)) {
            labels.push_back(label);
        }
    }
    return labels;
}

template <class T> T* firstOverlayOf(RyxBase& parent) {
    for (ChildIterator it(&parent, 0); !it.bDone; it.next()) {
        if (auto* found = dynamic_cast<T*>(it.current)) {
            return found;
        }
    }
    return nullptr;
}

// Compares skin pointers, so the name must lead to the same resource object that the overlay uses.
// Text labels are left out even if their skin matches.
int countSkin(RyxBase& parent, const std::u16string& skinName) {
    Skin* skin = FIND_RESOURCE(Skin, skinName);
    int count = 0;
    for (ChildIterator it(&parent, 0); !it.bDone; it.next()) {
        auto* item = dynamic_cast<Renderable*>(it.current);
        count += item && !dynamic_cast<TextLabel*>(item) && item->pSkin == skin ? 1 : 0;
    }
    return count;
}

class OverlayTest : public LevelOverlayTest {
  protected:
    // Fonts with line heights of 40 (large) and 24 (medium).
    void useSyntheticFonts(int largeHeight = 40, int mediumHeight = 24) {
        // Assigning a new font frees the one before it, so the global pointers have to be set
        // again right after.
        large = std::make_unique<SyntheticFont>(pageWidths(), largeHeight);
        medium = std::make_unique<SyntheticFont>(pageWidths(), mediumHeight);
        global->fontLarge = large->get();
        global->fontMedium = medium->get();
        ASSERT_EQ(global->fontLarge->fontHeight, largeHeight);
        ASSERT_EQ(global->fontMedium->fontHeight, mediumHeight);
    }

    // Frames until the overlay asks to close, at most `frames`; the frame count, or -1.
    int framesUntilCloseRequest(Overlay& overlay, int frames) {
        for (int i = 1; i <= frames; ++i) {
            frame(overlay);
            if (overlay.bCloseRequested) {
                return i;
            }
        }
        return -1;
    }

    std::unique_ptr<SyntheticFont> large;
    std::unique_ptr<SyntheticFont> medium;
};

} // namespace

TEST_F(OverlayTest, CloseKeysInTheFirstTenthOfASecondAreDroppedAndLaterOnesCloseOnTheNextNetworkTick) {
    const GameConfiguration& config = global->configuration;
    struct Row {
        const char* name;
        std::function<Overlay*()> make;
        int key;
    };
    const Row rows[] = {
        {"hint", [] { return new OverlayHint; }, config.keyBindings[GameConfiguration::FIRE].primary},
        {"map", [] { return new OverlayMiniMap; }, config.keyBindings[GameConfiguration::MAP].primary},
        {"statistics", [] { return new ContextStatistics; },
         config.keyBindings[GameConfiguration::ALTFIRE].primary},
        {"pause", [] { return new ContextPause; }, KEY_ESCAPE},
        {"how to play", [] { return new ContextHowToPlay; }, KEY_ESCAPE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A key at 0.05 s (frame 3) is dropped at the network tick that follows.
        std::unique_ptr<Overlay> early(row.make());
        // The clock restarts with each overlay, as the tenth of a second counts from its opening.
        // A frame is 1/60 s, so a key pressed after two frames is seen in frame 3.
        frameNumber = 0;
        frame(*early);
        frame(*early);
        press(row.key);
        frame(*early);
        release(row.key);
        EXPECT_EQ(framesUntilCloseRequest(*early, 30), -1);
        // A close request still pending here would take effect at a later tick, so the dropped key
        // must leave nothing behind.
        EXPECT_FALSE(early->bClosePending);
        // A key at 0.15 s (frame 9, a network tick): asked for at once.
        std::unique_ptr<Overlay> late(row.make());
        frameNumber = 0;
        for (int i = 0; i < 8; ++i) {
            frame(*late);
        }
        press(row.key);
        EXPECT_EQ(framesUntilCloseRequest(*late, 30), 1);
        release(row.key);
        // At 0.1667 s (frame 10): taken at the network tick of frame 12.
        std::unique_ptr<Overlay> between(row.make());
        frameNumber = 0;
        for (int i = 0; i < 9; ++i) {
            frame(*between);
        }
        press(row.key);
        // Network ticks fall on each third frame: the first two calls run frames 10 and 11, and
        // the third runs frame 12, which takes the key.
        EXPECT_EQ(framesUntilCloseRequest(*between, 30), 3);
        release(row.key);
        frame(*between);
    }
}

TEST_F(OverlayTest, DestroyingAnOverlayClaimsTheFirstContact) {
    shell.input().onMouseButtonDown(10, 10, 0);
    shell.advance();
    ASSERT_NE(shell.input().getContact(0), nullptr);
    auto* hint = new OverlayHint;
    hint->destroy();
    EXPECT_NE(shell.input().getContactHandler(), nullptr);
}

TEST_F(OverlayTest, HintPanelsFitTitleIconAndTextAndAreNeverNarrowerThanHigh) {
    useSyntheticFonts();
    auto* iconTexture = new Texture(64, 48, 0);
    registerResource(u"testHintIcon", iconTexture);
    auto* icon = new Quad;
    icon->pTexture = iconTexture;
    iconTexture->addChild(icon);
    icon->setSize(64, 48);
    std::u16string twelveLines;
    // The bar breaks lines, so it goes between the words and not before the first one.
    for (int i = 0; i < 12; ++i) {
        twelveLines += i == 0 ? u"line" : u"|line";
    }
    struct Row {
        const char* name;
        std::u16string title;
        std::u16string text;
        Skin* icon;
        int fontMedium;
        float width;
        float height;
    };
    // The icon row adds up to 96, and twelve lines of 24 make 288. A single line of 25 gives 24,
    // as the height is brought down to an even number. Widths start at 256; the 288 of the twelve
    // lines is the height, taken over because it is larger.
    const Row rows[] = {
        // T = 50 plus the one empty line of an empty text.
        {"title only", u"Title", u"", nullptr, 24, 256, 74},
        {"icon", u"", u"abc", icon, 24, 256, 48 + 24 + 24},
        {"twelve lines", u"", twelveLines, nullptr, 24, 288, 288},
        {"odd height", u"", u"abc", nullptr, 25, 256, 24},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The fonts change while no hint exists: that of the row before is gone and the next one
        // is not built yet.
        useSyntheticFonts(40, row.fontMedium);
        OverlayHint hint;
        hint.local_setHint(row.title, row.text, row.icon, -1);
        EXPECT_EQ(hint.contentWidth, row.width);
        EXPECT_EQ(hint.contentHeight, row.height);
        auto* panel = firstOverlayOf<MenuTextPanel>(hint);
        ASSERT_NE(panel, nullptr);
        // The panel is 100 units larger than its content both ways. For a content height of 74 it
        // is 174 high, with the prompt at 10 - 87 = -77 and the title at 37.
        EXPECT_EQ(panel->pSkin->width, row.width + 100);
        EXPECT_EQ(panel->pSkin->height, row.height + 100);
        const std::vector<TextLabel*> labels = labelsOf(hint);
        ASSERT_FALSE(labels.empty());
        // The prompt sits 10 units above the panel's bottom edge.
        EXPECT_EQ(labels.back()->position.y, 10 - (row.height + 100) / 2);
        if (!row.title.empty()) {
            EXPECT_EQ(labels.front()->text, row.title);
            EXPECT_EQ(labels.front()->position.y, row.height / 2);
        }
    }
}

TEST_F(OverlayTest, HintTextKeepsItsMarkupColoursAndDrawsTheDefaultInWhite) {
    useSyntheticFonts();
    OverlayHint hint;
    // The character 1e followed by a colour in braces starts a new run of text. Colour 000001
    // stands for the default and comes out white, like the text before any markup.
    hint.local_setHint(u"", u"ab\x1e{ff0000}cd\x1e{000001}ef", nullptr, -1);
    std::vector<UColor> colours;
    for (TextLabel* label : labelsOf(hint)) {
        colours.push_back(label->color);
    }
    // Three runs of text and the prompt, whose colour is not checked.
    ASSERT_EQ(colours.size(), 4u);
    EXPECT_EQ(colours[0], 0xFFFFFFFFu);
    EXPECT_EQ(colours[1], 0xFFFF0000u);
    EXPECT_EQ(colours[2], 0xFFFFFFFFu);
}

TEST_F(OverlayTest, MapCellsAndPointsFollowThePlayingAreaAndTheRotatedSprite) {
    const MiniMapProjection area{-4000, 4800, 4000, 0};
    Renderable map;
    map.rotation.z = OverlayMiniMap::MAP_ROLL;
    // Brings xform up to date with the roll before mapPoint() uses it.
    map.update();
    struct Row {
        V3 world;
        int column;
        int row;
        V3 point;
    };
    // Cells are scaled to 255 and 191 and truncated: x = 1000 gives 5000 / 8000 * 255 = 159.4, so
    // column 159, and y = 1200 gives 3600 / 4800 * 191 = 143.25, so row 143. Positions outside the
    // area are clamped, which puts (5000, -100) on the corner cell. The roll moves that corner
    // from about (128, -96) to (118, -107).
    const Row rows[] = {
        {V3(0, 2400, 0), 127, 95, V3(0, 0, 0)},
        {V3(4000, 0, 0), 255, 191, V3(118, -107, 0)},
        {V3(5000, -100, 0), 255, 191, V3(118, -107, 0)},
        {V3(1000, 1200, 0), 159, 143, V3(27, -50, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.world.x);
        EXPECT_EQ(area.column(row.world), row.column);
        EXPECT_EQ(area.row(row.world), row.row);
        EXPECT_EQ(area.mapPoint(row.world, map.xform), row.point);
    }
    // An area without width or height must not lead to a division by zero; the cell is then 0, 0.
    const MiniMapProjection flat{10, 10, 10, 10};
    EXPECT_EQ(flat.column(V3(50, 50, 0)), 0);
    EXPECT_EQ(flat.row(V3(50, 50, 0)), 0);
}

TEST_F(OverlayTest, TheMapShowsOnlyExploredHousesAndPresentsWithANumberButSantaAlways) {
    const MiniMapProjection area{-4000, 4800, 4000, 0};
    std::vector<uint8_t> revealed(GameController::MINIMAP_WIDTH * GameController::MINIMAP_HEIGHT, 0);
    // The left half of the map explored.
    for (int row = 0; row < GameController::MINIMAP_HEIGHT; ++row) {
        for (int column = 0; column < 128; ++column) {
            revealed[static_cast<size_t>(row * 256 + column)] = 1;
        }
    }
    MemoryImageFile picture(256, 192);
    OverlayMiniMap::Content content;
    // The column decides what is explored: x = -2000 gives column 63, inside the left half, and x
    // = 2000 gives 191, outside it. The house at x = -1000 is explored but has the number 0, so it
    // gets no icon.
    content.houses = {{V3(-2000, 100, 0), 3}, {V3(-1000, 100, 0), 0}, {V3(2000, 100, 0), 4}};
    content.bHasSleigh = true;
    content.sleigh = V3(3000, 100, 0);
    content.santa = V3(3500, 100, 0);
    content.presents = {{V3(-3000, 200, 0), 3}, {V3(3000, 200, 0), 4}, {V3(-2500, 200, 0), 0}};
    ensureFrames(u"minimapIcons", 4);
    OverlayMiniMap overlay;
    overlay.buildFrom(&picture, revealed, area, content);
    // One house, one present and Santa remain, with one icon each. Santa is shown although x =
    // 3500 is unexplored, while the sleigh at x = 3000 is hidden and leaves frame 1 unused.
    EXPECT_EQ(countSkin(overlay, u"minimapIcons:0"), 1);
    EXPECT_EQ(countSkin(overlay, u"minimapIcons:1"), 0);
    EXPECT_EQ(countSkin(overlay, u"minimapIcons:2"), 1);
    EXPECT_EQ(countSkin(overlay, u"minimapIcons:3"), 1);
    std::vector<std::u16string> numbers;
    for (TextLabel* label : labelsOf(overlay)) {
        numbers.push_back(label->text);
    }
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers[0], u"3");
    EXPECT_EQ(numbers[1], u"3");
    ASSERT_NE(overlay.minimapTexture, nullptr);
}

TEST_F(OverlayTest, StatisticsRowsStepByTheMediumLineAndTheTotalIsColouredOnlyAtFullMarks) {
    useSyntheticFonts();
    LevelStats run;
    run.bEmpty = false;
    run.presentsNeeded = 10;
    run.presentsDelivered = 10;
    run.parTime = 60;
    run.time = 30;
    run.items = 0;
    run.secrets = 0;
    ContextStatistics statistics;
    statistics.buildFrom(run);
    std::vector<float> rows;
    for (TextLabel* label : labelsOf(statistics)) {
        if (label->position.x == ContextStatistics::LABEL_X) {
            rows.push_back(label->position.y);
        }
    }
    // Six rows step down by 24 from 110 to -10. The total follows two lines lower at -58, and the
    // ruler at -46 is half a line above it.
    const std::vector<float> expected = {110, 86, 62, 38, 14, -10, -58};
    EXPECT_EQ(rows, expected);
    Renderable* ruler = nullptr;
    for (ChildIterator it(&statistics, 0); !it.bDone; it.next()) {
        auto* item = dynamic_cast<Renderable*>(it.current);
        if (item && item->pSkin == FIND_RESOURCE(Skin, u"horizontalRuler:0")) {
            ruler = item;
        }
    }
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(ruler->position.y, -46);
    const UColor totalColour = labelsOf(statistics)[labelsOf(statistics).size() - 2]->color;
    EXPECT_EQ(totalColour, run.totalScore == 1000 ? ContextStatistics::FULL_MARKS_COLOUR : 0xFFFFFFFFu);
}

TEST_F(OverlayTest, PauseRestartAsksFirstAndTheJumpKeyOnEndLevelQuitsAtOnce) {
    ContextPause pause;
    // Twelve frames bring the overlay to 0.2 s, past the time in which close keys are dropped.
    for (int i = 0; i < 12; ++i) {
        frame(pause);
    }
    // Writes the answer to the question straight into the button: 1 declines and leaves the result
    // code at 0, while 0 confirms.
    pause.restartButton->confirmResult = 1;
    frame(pause);
    EXPECT_EQ(stage->server->resultCode, 0);
    pause.restartButton->confirmResult = 0;
    frame(pause);
    EXPECT_EQ(stage->server->resultCode, ContextPause::RESULT_RESTART);
    // Cleared so that the next code can only come from the quit button.
    stage->server->resultCode = 0;
    const V3 over = pause.toPointerCoordinates(V3(0, -25, 0));
    shell.input().setMousePosition(over.x, over.y, over.z);
    // Hovering is worked out during a frame, so one has to pass between moving the pointer and
    // pressing the key.
    frame(pause);
    ASSERT_TRUE(pause.quitButton->bHover);
    press(KEY_SPACE);
    frame(pause);
    release(KEY_SPACE);
    EXPECT_EQ(stage->server->resultCode, ContextPause::RESULT_QUIT);
    pause.optionsButton->bClicked = true;
    frame(pause);
    EXPECT_NE(dynamic_cast<ContextOptions*>(shell.stack().lastChild), nullptr);
}

TEST_F(OverlayTest, HowToPlayTurnsOnePagePerTapSwapsTheArrowFramesAndClosesAfterTheLast) {
    struct Row {
        int page;
        int placement;
        int frame;
    };
    // Placement 0 shows frame page + 1. Placement 1 swaps the frames of the first two pages and
    // leaves the later ones, so page 4 still shows frame 5.
    const Row rows[] = {{0, 0, 1}, {1, 0, 2}, {0, 1, 2}, {1, 1, 1}, {2, 1, 3}, {4, 1, 5}};
    for (const Row& row : rows) {
        EXPECT_EQ(ContextHowToPlay::frameForPage(row.page, row.placement), row.frame);
    }
    ensureFrames(u"tutorial-iPad", 6);
    ContextHowToPlay howTo;
    howTo.local_build();
    std::vector<int> pages;
    for (int tap = 0; tap < 5; ++tap) {
        shell.input().onMouseButtonDown(400, 240, 0);
        frame(howTo);
        // A touch held for three more frames must not turn further pages.
        for (int i = 0; i < 3; ++i) {
            frame(howTo);
        }
        shell.input().onMouseButtonUp(400, 240, 0);
        frame(howTo);
        pages.push_back(howTo.page);
    }
    // Pages 0 to 4 have a frame each; the fifth tap moves on to 5, past the last one, and finishes
    // the overlay.
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(howTo.bFinished);
}
