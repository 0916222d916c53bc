#include "menus/ContextMenu.h"
#include "menus/ContextMessageBox.h"
#include "menus/MenuButton.h"
#include "menus/MenuItem.h"
#include "menus/MenuTextPanel.h"
#include "menus/NavigableItem.h"
#include "render/NineSliceFrame.h"
#include "support/ShellTestEngine.h"
#include "text/FontQuad.h"
#include "text/TextLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// An item whose anchors are given in pointer coordinates.
class FixedAnchors : public NavigableItem {
  public:
    explicit FixedAnchors(std::vector<V3> anchors) : anchors(std::move(anchors)) {}
    void getNavigationAnchor(V3& out, int index) override {
        out = static_cast<size_t>(index) < anchors.size() ? anchors[static_cast<size_t>(index)] : NO_ANCHOR;
    }
    std::vector<V3> anchors;
};

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shell.runLoader();
        ASSERT_TRUE(shell.isLoaded());
        global->contextManager = std::make_unique<ContextManager>();
        ContextMenu::navigationMode = ContextMenu::NAVIGATION_POINTER;
        ContextMenu::navigationModeChangeFrame = -1;
    }
    void TearDown() override {
        ContextMenu::navigationMode = ContextMenu::NAVIGATION_POINTER;
        ContextMenu::navigationModeChangeFrame = -1;
    }

    FixedAnchors* item(ContextMenu& menu, std::vector<V3> anchors) {
        auto* added = new FixedAnchors(std::move(anchors));
        menu.addItem(added);
        return added;
    }

    ShellTestEngine shell;
};

TEST_F(MenuTest, TheNearestItemInADirectionWinsAndTiesKeepTheFirst) {
    ContextMenu menu;
    item(menu, {V3(400, 300, 0)});
    item(menu, {V3(400, 200, 0)});
    item(menu, {V3(300, 240, 0), V3(500, 240, 0)});
    item(menu, {V3(400, 243, 0)});
    item(menu, {V3(800, 240, 0), V3(600, 0, 0)});
    struct Row {
        V3 from;
        int direction;
        V3 expected;
    };
    const Row rows[] = {
        {V3(400, 240, 0), ContextMenu::UP, V3(400, 300, 0)},
        {V3(400, 240, 0), ContextMenu::DOWN, V3(400, 200, 0)},
        {V3(400, 240, 0), ContextMenu::LEFT, V3(300, 240, 0)},
        {V3(400, 240, 0), ContextMenu::RIGHT, V3(500, 240, 0)},
        // Nothing above the top: the pointer stays.
        {V3(400, 300, 0), ContextMenu::UP, V3(400, 300, 0)},
        {V3(400, 250, 0), ContextMenu::NEAREST, V3(400, 243, 0)},
        {V3(330, 250, 0), ContextMenu::NEAREST, V3(300, 240, 0)},
        // x = 800 and y = 0 are off the view.
        {V3(700, 240, 0), ContextMenu::RIGHT, V3(700, 240, 0)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(menu.findNearestItem(row.from, row.direction), row.expected)
            << row.from.x << "," << row.from.y << " dir " << row.direction;
    }
    // Equal scores: the anchor registered first.
    ContextMenu tie;
    item(tie, {V3(500, 240, 0)});
    item(tie, {V3(300, 240, 0)});
    EXPECT_EQ(tie.findNearestItem(V3(400, 240, 0), ContextMenu::NEAREST), V3(500, 240, 0));
    EXPECT_EQ(tie.findNearestItem(V3(400, 200, 0), ContextMenu::UP), V3(500, 240, 0));
}

TEST_F(MenuTest, AnItemCloserThanFourUnitsIsSkippedAndEdgesOfTheViewCount) {
    ContextMenu menu;
    item(menu, {V3(400, 243, 0), V3(400, 300, 0)});
    EXPECT_EQ(menu.findNearestItem(V3(400, 240, 0), ContextMenu::UP), V3(400, 300, 0));
    ContextMenu edges;
    item(edges, {V3(0, 100, 0), V3(100, 480, 0)});
    EXPECT_EQ(edges.findNearestItem(V3(50, 100, 0), ContextMenu::LEFT), V3(0, 100, 0));
    EXPECT_EQ(edges.findNearestItem(V3(100, 400, 0), ContextMenu::UP), V3(100, 480, 0));
    EXPECT_FLOAT_EQ(navigationScore(V3(0, 0, 0), V3(0, 10, 0), ContextMenu::UP), 25.6f);
    EXPECT_LT(navigationScore(V3(0, 0, 0), V3(0, 10, 0), ContextMenu::DOWN), 0.0f);
}

TEST_F(MenuTest, ArrowKeysSwitchToKeyNavigationAndAFastMouseSwitchesBack) {
    auto* menu = new ContextMenu;
    item(*menu, {V3(400, 100, 0)});
    shell.stack().pushContext(menu);
    shell.frame();
    shell.frame();
    shell.advance();
    shell.input().pointer = V3(400, 300, 0);
    shell.input().keys[208] = RyxInput::DOWN_BIT;
    shell.input().previousKeys[208] = 0;
    shell.stack().tickWrapper(0, ShellTestEngine::FRAME_STEP);
    shell.input().keys[208] = 0;
    EXPECT_EQ(ContextMenu::navigationMode, ContextMenu::NAVIGATION_KEYS);
    EXPECT_EQ(shell.input().pointer, V3(400, 100, 0));
    shell.advance();
    shell.input().pointerDelta = V3(1, 1, 0);
    shell.stack().tickWrapper(0, ShellTestEngine::FRAME_STEP);
    EXPECT_EQ(ContextMenu::navigationMode, ContextMenu::NAVIGATION_KEYS);
    shell.advance();
    shell.input().pointerDelta = V3(3, 0, 0);
    shell.stack().tickWrapper(0, ShellTestEngine::FRAME_STEP);
    EXPECT_EQ(ContextMenu::navigationMode, ContextMenu::NAVIGATION_POINTER);
}

// A menu opened in key navigation lands on the usable item nearest the top centre: Return there does
// something. Only when every item is disabled does it land on a disabled one.
TEST_F(MenuTest, KeyNavigationLandsOnTheNearestItemThatCanBeUsed) {
    for (const bool bFarDisabled : {false, true}) {
        auto* menu = new ContextMenu;
        auto* nearButton = new MenuButton(V3(0, 0, 0), u"near", u"");
        auto* farButton = new MenuButton(V3(200, -150, 0), u"far", u"");
        nearButton->bDisabled = true;
        farButton->bDisabled = bFarDisabled;
        menu->addItem(nearButton);
        menu->addItem(farButton);
        ContextMenu::navigationMode = ContextMenu::NAVIGATION_KEYS;
        shell.stack().pushContext(menu);
        shell.frame();
        V3 expected;
        (bFarDisabled ? nearButton : farButton)->getNavigationAnchor(expected, 0);
        EXPECT_NEAR(shell.input().pointer.x, expected.x, 0.5f) << bFarDisabled;
        EXPECT_NEAR(shell.input().pointer.y, expected.y, 0.5f) << bFarDisabled;
        menu->bDeleteWhenFinished = true;
        menu->bFinished = true;
        shell.frame();
    }
}

TEST_F(MenuTest, ACaptionWiderThanItsButtonShrinksToFit) {
    ContextMenu menu;
    auto* button = new MenuButton(V3(0, 0, 0), u"Go", u"");
    menu.addItem(button);
    const float h = button->pSkin->height;
    EXPECT_FLOAT_EQ(button->getCaptionFitScale(u"Go"), 1.0f);
    const std::u16string wide(60, u'W');
    float width = 0;
    float height = 0;
    button->font->measure(width, height, false, nullptr, 0, wide);
    ASSERT_GT(width, 256 - h);
    EXPECT_FLOAT_EQ(button->getCaptionFitScale(wide), std::trunc(256 - h) / width);
    button->setWidth(static_cast<int>(h) + 10);
    EXPECT_FLOAT_EQ(button->getCaptionFitScale(wide), 1.0f);
}

TEST_F(MenuTest, AnItemInARightToLeftLanguageMirrorsItsPosition) {
    shell.engine().pLanguage->bRightToLeft = 1;
    ContextMenu menu;
    MenuItem item(V3(100, 20, 0), u"x", u"");
    EXPECT_EQ(item.position, V3(-100, 20, 0));
    EXPECT_EQ(item.captionAlignment, ContextMenu::CAPTION_RIGHT);
    shell.engine().pLanguage->bRightToLeft = 0;
    ContextMenu leftToRight;
}

TEST_F(MenuTest, TheMessageBoxSizesItselfToItsTextsAndButtons) {
    const float step = std::floor(1.25f * static_cast<float>(global->fontMedium->fontHeight));
    int32_t answer = 7;
    ContextMessageBox box;
    box.question = u"Short.";
    box.result = &answer;
    box.layout();
    EXPECT_EQ(answer, -1);
    EXPECT_FLOAT_EQ(box.contentWidth, 330.0f);
    ASSERT_NE(box.firstButton, nullptr);
    EXPECT_EQ(box.secondButton, nullptr);
    EXPECT_FLOAT_EQ(box.firstButton->position.x, 0.0f);
    EXPECT_TRUE(box.bFinishOnAnyInput);
    auto* panel = dynamic_cast<MenuTextPanel*>(box.firstChild);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->pSkin->width, 430.0f);

    ContextMessageBox plain;
    plain.question = u"Short.";
    plain.firstCaption.clear();
    plain.layout();
    EXPECT_FLOAT_EQ(plain.contentWidth, 192.0f);
    EXPECT_EQ(plain.firstButton, nullptr);

    ContextMessageBox second;
    second.question = u"Short.";
    second.firstCaption.clear();
    second.secondCaption = u"No";
    second.layout();
    ASSERT_NE(second.secondButton, nullptr);
    EXPECT_FLOAT_EQ(second.secondButton->position.x, 85.0f);

    ContextMessageBox two;
    two.question = u"Short.";
    two.secondCaption = u"No";
    two.layout();
    EXPECT_FALSE(two.bFinishOnAnyInput);
    EXPECT_FLOAT_EQ(two.firstButton->position.x, -85.0f);
    EXPECT_FLOAT_EQ(two.secondButton->position.x, 85.0f);

    std::u16string tall;
    for (int i = 0; i < 30; ++i) {
        tall += u"line|";
    }
    ContextMessageBox square;
    square.question = tall;
    square.layout();
    EXPECT_FLOAT_EQ(square.contentWidth, square.contentHeight);
    EXPECT_GT(square.contentHeight, 30 * step);
}

TEST_F(MenuTest, AMarkedUpQuestionKeepsEachRunInItsColour) {
    ContextMessageBox box;
    box.question = u"Plain \x1e{ff0000}red";
    box.layout();
    std::vector<std::pair<std::u16string, uint32_t>> runs;
    for (BasicLink* node = box.firstChild; node; node = node->next) {
        if (auto* label = dynamic_cast<TextLabel*>(node)) {
            runs.emplace_back(label->text, label->color);
        }
    }
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].second, 0xFFFFFFFFu);
    EXPECT_EQ(runs[1].first, u"red");
    EXPECT_EQ(runs[1].second, 0xFFFF0000u);
}

} // namespace
