/*
 * Checks the player list and the name entry on top of the profile slots. The tests fill the global
 * profiles, open a screen, feed it taps or typed characters frame by frame, and compare the
 * profiles or the screen's fields. A slot with an empty name counts as free, so list rows and slot
 * numbers can differ, and several tests depend on that. Replacing the context manager drops the
 * screens of an earlier pass, but leaves the profiles as they are.
 */
#include "language/StringIds.h"
#include "menus/ContextMessageBox.h"
#include "menus/ContextPlayers.h"
#include "menus/ContextTypewriter.h"
#include "menus/MenuButton.h"
#include "menus/PlayerRowAnchor.h"
#include "menus/TypewriterKey.h"
#include "render/Skin.h"
#include "support/MenuScreenTest.h"
#include "support/TestKeys.h"
#include "text/TextLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both arrive as typed characters: the name entry has to ignore a tab, while Enter confirms the
// name.
constexpr char16_t TAB = 9;
constexpr char16_t ENTER = 13;

// Fills profile slots and types text for the player screens.
class PlayersTest : public MenuScreenTest {
  protected:
    void addPlayers(int count) {
        for (int i = 0; i < count; ++i) {
            // The names are Pa, Pb, Pc and so on, which lets a test tell by name which player is
            // left.
            global->profiles.addProfile(u"P" + std::u16string(1, static_cast<char16_t>(u'a' + i)));
        }
    }

    // Looks at direct children only and also counts types derived from T.
    template <class T> int countChildren(RyxBase& parent) {
        int count = 0;
        for (BasicLink* node = parent.firstChild; node; node = node->next) {
            count += dynamic_cast<T*>(node) ? 1 : 0;
        }
        return count;
    }

    // Each UTF-16 unit gets a frame of its own, so the halves of a surrogate pair reach the screen
    // separately.
    void type(const std::u16string& text) {
        for (char16_t c : text) {
            frameWithCharacter(c);
        }
    }
};

TEST_F(PlayersTest, AddAndDeleteFollowThePlayerCount) {
    struct Row {
        int players;
        bool bAddDisabled;
        bool bDeleteDisabled;
    };
    // The limits are the last player, who cannot be deleted, and the eighth, after whom none can
    // be added.
    for (const Row row :
         {Row{1, false, true}, Row{2, false, false}, Row{7, false, false}, Row{8, true, false}}) {
        // The slots are emptied by name because the profiles outlive the context manager replaced
        // below.
        for (int i = 0; i < ProfileManager::NUM_SLOTS; ++i) {
            global->profiles.slots[static_cast<size_t>(i)].name = u"";
        }
        addPlayers(row.players);
        global->contextManager = std::make_unique<ContextManager>();
        auto* players = open(new ContextPlayers);
        shell.frame();
        EXPECT_EQ(players->addButton->bDisabled, row.bAddDisabled) << row.players;
        EXPECT_EQ(players->deleteButton->bDisabled, row.bDeleteDisabled) << row.players;
    }
}

TEST_F(PlayersTest, DeleteAsksFirstAndRemovesTheCurrentPlayerOnYes) {
    addPlayers(3);
    global->profiles.currentProfile = 1;
    auto* players = open(new ContextPlayers);
    tapAt(0, -128);
    shell.frame();
    auto* question = dynamic_cast<ContextMessageBox*>(stack().topScreen());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->question, std::u16string(ryx->pLanguage->getText(StringId::CONFIRM)));
    // The second button declines: the question closes and all three players remain. Two frames
    // pass so that the click is handled and the box has left the stack.
    question->secondButton->onClick();
    shell.frame();
    shell.frame();
    EXPECT_EQ(stack().topScreen(), players);
    EXPECT_EQ(global->profiles.countProfiles(), 3);
    tapAt(0, -128);
    shell.frame();
    static_cast<ContextMessageBox*>(stack().topScreen())->firstButton->onClick();
    shell.frame();
    shell.frame();
    EXPECT_EQ(global->profiles.countProfiles(), 2);
    // Pb was the current player at index 1; after the deletion Pc is found there, so the gap has
    // been closed.
    EXPECT_EQ(global->profiles.getProfileName(1), u"Pc");
}

TEST_F(PlayersTest, RowBandsIncludeTheirUpperEdge) {
    struct Row {
        V3 point;
        int row;
    };
    // Rows are 30 units high from y = 150 down, and each owns its upper edge: 120.5 is in row 0
    // and 120 in row 1. With three rows, y = 60 is already below the list. Sideways, -150 is
    // inside and 150 is not.
    const Row rows[] = {{V3(0, 150, 0), 0},     {V3(0, 120.5f, 0), 0}, {V3(0, 120, 0), 1},
                        {V3(0, 150.5f, 0), -1}, {V3(-150, 140, 0), 0}, {V3(149.9f, 140, 0), 0},
                        {V3(150, 140, 0), -1},  {V3(0, 60, 0), -1}};
    for (const Row& row : rows) {
        EXPECT_EQ(ContextPlayers::rowAt(row.point, 3), row.row) << row.point.x << "," << row.point.y;
    }
    addPlayers(2);
    global->profiles.currentProfile = 0;
    open(new ContextPlayers);
    tapAt(150, 120);
    EXPECT_EQ(global->profiles.currentProfile, 0);
    tapAt(0, 120);
    EXPECT_EQ(global->profiles.currentProfile, 1);
}

TEST_F(PlayersTest, ScatteredSlotsAreAllListedAndChosen) {
    addPlayers(3);
    // Blanking the name directly leaves a hole at slot 1, unlike deleting the player. Slots 0 and
    // 2 then fill rows 0 and 1.
    global->profiles.slots[1].name = u"";
    global->profiles.currentProfile = 0;
    ASSERT_EQ(global->profiles.countProfiles(), 2);
    EXPECT_EQ(ContextPlayers::usedSlots(), (std::vector<int32_t>{0, 2}));
    auto* players = open(new ContextPlayers);
    // The anchor object is expected as the screen's last child, so adding children after it would
    // break this lookup.
    auto* anchors = dynamic_cast<PlayerRowAnchor*>(players->lastChild);
    ASSERT_NE(anchors, nullptr);
    V3 anchor;
    anchors->getNavigationAnchor(anchor, 1);
    // Row 1 gives the list's left edge, 400 - 150 = 250, and the middle of the row, 240 + 105 =
    // 345.
    EXPECT_EQ(anchor, V3(250, 345, 0));
    anchors->getNavigationAnchor(anchor, 2);
    EXPECT_EQ(anchor, NavigableItem::NO_ANCHOR);
    // The tap hits row 1, but the stored profile must be the slot number 2, not the row number.
    tapAt(0, 105);
    EXPECT_EQ(global->profiles.currentProfile, 2);
}

TEST_F(PlayersTest, TheSecondUsedSlotIsDrawnInTheSecondRow) {
    addPlayers(3);
    global->profiles.slots[1].name = u"";
    auto* players = open(new ContextPlayers);
    // Draws the screen anew and returns the pixels of the second row's band, y from 120 down to 90
    // across the full list width.
    const auto secondRow = [&] {
        shell.engine().pRyxGraphics->clear();
        stack().renderWrapper();
        const RyxGraphics& graphics = *shell.engine().pRyxGraphics;
        const std::vector<uint32_t> all = shell.graphics.readPixels();
        const float scale = static_cast<float>(graphics.backBufferWidth) / RyxGraphics::FOV_WIDTH;
        std::vector<uint32_t> row;
        for (int y = static_cast<int>((240 - 120) * scale); y < static_cast<int>((240 - 90) * scale); ++y) {
            for (int x = static_cast<int>((400 - 150) * scale); x < static_cast<int>((400 + 150) * scale);
                 ++x) {
                row.push_back(all[static_cast<size_t>(y * graphics.backBufferWidth + x)]);
            }
        }
        return row;
    };
    const std::vector<uint32_t> withName = secondRow();
    // The list is drawn from the live slots, so emptying slot 2 has to change the second row
    // without reopening the screen.
    global->profiles.slots[2].name = u"";
    EXPECT_NE(secondRow(), withName);
    EXPECT_EQ(players, stack().topScreen());
}

TEST_F(PlayersTest, TheNameEntryKeepsSixteenPrintableCharacters) {
    struct Row {
        std::u16string typed;
        std::u16string shown;
        bool bOkEnabled;
    };
    const std::u16string surrogatePair = u"\xD83D\xDE00";
    // In turn: the seventeenth character is dropped; spaces alone are shown but cannot be
    // confirmed; tab and \x1e are ignored; both surrogate halves are ignored; and backspace does
    // nothing on an empty name, then removes the b.
    const Row rows[] = {
        {u"abcdefghijklmnopq", u"abcdefghijklmnop", true},
        {u"    ", u"    ", false},
        {u"ab" + std::u16string(1, TAB) + u"\x1e" + u"c", u"abc", true},
        {u"x" + surrogatePair + u"y", u"xy", true},
        {std::u16string(1, TYPED_BACKSPACE) + u"ab" + std::u16string(1, TYPED_BACKSPACE), u"a", true},
    };
    for (const Row& row : rows) {
        global->contextManager = std::make_unique<ContextManager>();
        auto* entry = open(new ContextTypewriter(true));
        type(row.typed);
        EXPECT_EQ(entry->enteredName, row.shown);
        EXPECT_EQ(entry->okButton->bDisabled, !row.bOkEnabled);
    }
}

TEST_F(PlayersTest, EnterAddsTheTrimmedNameWithInGameHelpOn) {
    global->configuration.bInGameHelp = false;
    auto* entry = open(new ContextTypewriter(false));
    // The outer spaces are removed on confirming, and the one inside the name stays.
    type(u"  Bo Li  ");
    frameWithCharacter(ENTER);
    EXPECT_TRUE(entry->bFinished);
    EXPECT_EQ(global->profiles.getProfileName(global->profiles.currentProfile), u"Bo Li");
    EXPECT_TRUE(global->configuration.bInGameHelp);
}

// The constructor's flag decides whether Escape works. The menu below gives the stack something to
// return to when the entry closes.
TEST_F(PlayersTest, EscapeLeavesOnlyAnEntryThatAllowsIt) {
    for (const bool bAllow : {true, false}) {
        global->contextManager = std::make_unique<ContextManager>();
        auto* below = open(new ContextMenu);
        auto* entry = new ContextTypewriter(bAllow);
        open(entry);
        frameWithKey(ESCAPE);
        shell.frame();
        EXPECT_EQ(stack().topScreen(), bAllow ? static_cast<Context*>(below) : entry);
    }
}

TEST_F(PlayersTest, TouchModeBringsTheKeyboardAndKeepsTheName) {
    auto* entry = open(new ContextTypewriter(true));
    type(u"Al");
    EXPECT_EQ(countChildren<TypewriterKey>(*entry), 0);
    // Switching the input mode while the entry is open must add the keys in the next frame without
    // losing the typed text.
    input().setInputMode(RyxInput::INPUT_MODE_TOUCH);
    shell.frame();
    EXPECT_EQ(countChildren<TypewriterKey>(*entry), 28);
    EXPECT_EQ(entry->enteredName, u"Al");
    EXPECT_EQ(entry->okButton->position, V3(0, -150, 0));
    EXPECT_EQ(entry->nameLabel->position.y, 150.0f);
    std::vector<TypewriterKey*> keys;
    for (BasicLink* node = entry->firstChild; node; node = node->next) {
        if (auto* key = dynamic_cast<TypewriterKey*>(node)) {
            keys.push_back(key);
        }
    }
    // The 28 keys form four rows of seven, 74 apart across and 50 down. Key 25 is in row 3, column
    // 4: -222 + 4 * 74 = 74 and 50 - 3 * 50 = -100.
    EXPECT_EQ(keys[0]->position, V3(-222, 50, 0));
    EXPECT_EQ(keys[25]->position, V3(74, -100, 0));
    EXPECT_EQ(keys[27]->character, TYPED_BACKSPACE);
    keys[25]->onClick();
    // A key's click leaves its character in pendingKey instead of adding it to the name at once.
    EXPECT_EQ(entry->pendingKey, u'z');
    EXPECT_FLOAT_EQ(keys[25]->pSkin->width, 72.0f);
}

} // namespace
