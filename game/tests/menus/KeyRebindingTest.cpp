#include "menus/ContextControlsKeys.h"
#include "menus/ContextControlsMenuKeys.h"
#include "menus/ContextPressKey.h"
#include "menus/KeyBindingButton.h"
#include "menus/MenuItem.h"
#include "render/Skin.h"
#include "support/OptionScreenTest.h"
#include "text/FontQuad.h"
#include "text/TextFlags.h"
#include "text/TextLabel.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

using Bindings = std::array<KeyBinding, GameConfiguration::NUM_KEY_BINDINGS>;

class KeyRebindingTest : public OptionScreenTest {
  protected:
    Bindings& bindings() { return global->configuration.keyBindings; }
};

// Opens the prompt on the Use/Carry button of a column, presses the codes together in one frame and
// lets the prompt close.
TEST_F(KeyRebindingTest, ThePromptBindsTheNewestCodeAndEmptiesTheSlotThatHeldIt) {
    constexpr int ESCAPE = 1;
    constexpr int SPACE = 57;
    struct Row {
        const char* name;
        ContextControlsKeys::Column column;
        std::vector<int> codes;
        bool bClosesAtOnce;
        // Changes from the defaults: binding, primary, alternative.
        std::vector<std::tuple<GameConfiguration::KeyBindingIndex, int, int>> expected;
    };
    const Row rows[] = {
        {"Escape changes nothing", ContextControlsKeys::PRIMARY, {ESCAPE}, true, {}},
        {"a key of another action moves",
         ContextControlsKeys::PRIMARY,
         {203},
         false,
         {{GameConfiguration::UP, 203, 256}, {GameConfiguration::LEFT, 0, 258}}},
        {"the primary into its own alternative",
         ContextControlsKeys::ALTERNATIVE,
         {45},
         false,
         {{GameConfiguration::UP, 0, 45}}},
        {"Space binds and closes at once",
         ContextControlsKeys::PRIMARY,
         {SPACE},
         true,
         {{GameConfiguration::UP, SPACE, 256}, {GameConfiguration::FIRE, 0, 272}}},
        {"the lower of two codes wins",
         ContextControlsKeys::PRIMARY,
         {50, 30},
         false,
         {{GameConfiguration::UP, 30, 256}}},
        {"FIRE's joystick button binds and closes at once",
         ContextControlsKeys::PRIMARY,
         {272},
         true,
         {{GameConfiguration::UP, 272, 256}, {GameConfiguration::FIRE, 57, 0}}},
    };
    for (const Row& row : rows) {
        resetNavigation();
        bindings() = GameConfiguration::DEFAULT_KEY_BINDINGS;
        auto* keys = open(new ContextControlsKeys(row.column));
        tapAt(0, 100);
        frames(1);
        auto* prompt = dynamic_cast<ContextPressKey*>(shell.stack().topScreen());
        ASSERT_NE(prompt, nullptr) << row.name;
        EXPECT_FALSE(prompt->bShowPointer);
        advance();
        for (int code : row.codes) {
            shell.input().keys[code] = RyxInput::DOWN_BIT;
            shell.input().previousKeys[code] = 0;
        }
        tick();
        EXPECT_EQ(prompt->bFinished, row.bClosesAtOnce) << row.name;
        frames(3);
        for (int code : row.codes) {
            shell.input().keys[code] = 0;
        }
        frames(1);
        EXPECT_EQ(shell.stack().topScreen(), keys) << row.name;
        Bindings expected = GameConfiguration::DEFAULT_KEY_BINDINGS;
        for (const auto& [binding, primary, alternative] : row.expected) {
            expected[binding] = {primary, alternative};
        }
        for (int i = 0; i < GameConfiguration::NUM_KEY_BINDINGS; ++i) {
            EXPECT_EQ(bindings()[i].primary, expected[i].primary) << row.name << " binding " << i;
            EXPECT_EQ(bindings()[i].alternative, expected[i].alternative) << row.name << " binding " << i;
        }
        keys->bFinished = true;
        frames(2);
    }
    bindings() = GameConfiguration::DEFAULT_KEY_BINDINGS;
}

TEST_F(KeyRebindingTest, AKeyScreenHasABindingButtonPerActionButDown) {
    ContextControlsKeys keys(ContextControlsKeys::ALTERNATIVE);
    std::vector<int32_t*> slots;
    for (BasicLink* node = keys.firstChild; node; node = node->next) {
        if (auto* button = dynamic_cast<KeyBindingButton*>(node)) {
            slots.push_back(button->pBinding);
            EXPECT_FLOAT_EQ(button->pSkin->width, 192.0f);
            EXPECT_FALSE(button->bClicked);
        }
    }
    const std::vector<int32_t*> expected = {
        &bindings()[GameConfiguration::UP].alternative,      &bindings()[GameConfiguration::LEFT].alternative,
        &bindings()[GameConfiguration::RIGHT].alternative,   &bindings()[GameConfiguration::FIRE].alternative,
        &bindings()[GameConfiguration::ALTFIRE].alternative, &bindings()[GameConfiguration::MAP].alternative,
    };
    EXPECT_EQ(slots, expected);
}

TEST_F(KeyRebindingTest, TheKeyboardScreenShowsEscapeInADisabledFrame) {
    ContextControlsMenuKeys screen;
    MenuItem* item = nullptr;
    std::vector<std::u16string> labels;
    TextLabel* keyName = nullptr;
    for (BasicLink* node = screen.firstChild; node; node = node->next) {
        if (auto* label = dynamic_cast<TextLabel*>(node)) {
            labels.push_back(label->text);
            keyName = label;
        } else if (!item) {
            item = dynamic_cast<MenuItem*>(node);
        }
    }
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->bDisabled);
    EXPECT_EQ(item->disabledDescription, u"Bring up menu while playing (can't be changed)");
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1], u"Esc");
    // The name hangs from its origin: centred on the item's row, its line spans as much above as below.
    const FontQuad& font = *keyName->pFont;
    const V3 origin = TextFlags::layoutOrigin(keyName->textFlags, 0, {font.fontHeightRaw, font.fontBaselineRaw,
                                                                     font.fontUppercaseLineRaw});
    EXPECT_NEAR(keyName->position.y + origin.y - static_cast<float>(font.fontHeightRaw) / 2, item->position.y, 1.0f);
    int registered = 0;
    for (BasicLink* node = screen.navigationItems.firstChild; node; node = node->next) {
        ++registered;
    }
    EXPECT_EQ(registered, 1);
}

} // namespace
