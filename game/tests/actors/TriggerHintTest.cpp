/*
 * Checks when a hint trigger shows its text, what it shows and how the hint is dismissed. A test
 * places a TriggerHint with addHint, moves Santa onto it or chooses to use it, ticks that hint by
 * hand and then reads the speech bubbles back from the controller's list. Shown words and language
 * texts are both compared without spaces, so the line breaks of a bubble don't matter. Several
 * tests change the global configuration in place before ticking, because the hint must see the new
 * values in its next tick.
 */
#include "support/TriggerTest.h"

#include "actors/Santa.h"
#include "actors/TriggerHint.h"
#include "app/Global.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "language/Language.h"
#include "level/GameController.h"
#include "level/MyRootObject.h"
#include "level/OverlayHint.h"
#include "level/SpeechBubble.h"
#include "object/ChildIterator.h"
#include "support/TestKeys.h"
#include "text/TextBlock.h"
#include "text/TextLine.h"
#include "text/TextSegment.h"

#include <string>
#include <vector>

namespace {

// The colour written as ffff80 in the text's colour codes, with an opaque alpha byte in front,
// since segments are compared by the whole 32-bit value.
constexpr uint32_t KEY_NAME_COLOUR = 0xffffff80;

class TriggerHintTest : public TriggerStageTest {
  protected:
    // Sets the text and the mode before the hint joins the stage. Tests set delays, links and the
    // panel flag on the returned hint, which must happen before its first tick.
    TriggerHint* addHint(const std::u16string& textId, bool bAutomatic, V3 at = {300, 0, 0}) {
        auto* hint = new TriggerHint;
        hint->hintTextID = textId;
        hint->bAutomatic = bAutomatic;
        return place(hint, at);
    }
    // Walks the controller's list anew at each call, so pointers from an earlier call are dead
    // after deleteChildren. A child of another class would enter as null and still count in the
    // size.
    std::vector<SpeechBubble*> bubbles() const {
        std::vector<SpeechBubble*> list;
        for (ChildIterator it(stage.controller()->speechBubbleList, 0); !it.bDone; it.next()) {
            list.push_back(dynamic_cast<SpeechBubble*>(static_cast<RyxBase*>(it.current)));
        }
        return list;
    }
    // The shown words without spaces, and those drawn in the key names' colour.
    static std::u16string words(const SpeechBubble& bubble, bool bKeyNamesOnly) {
        std::u16string text;
        // The block holds lines and each line holds segments. Joining them in order gives the
        // running text again, wherever the bubble broke it.
        for (ChildIterator line(bubble.textBlock.get(), 0); !line.bDone; line.next()) {
            for (ChildIterator part(static_cast<RyxBase*>(line.current), 0); !part.bDone; part.next()) {
                const auto* segment = static_cast<TextSegment*>(part.current);
                if (!bKeyNamesOnly || segment->color == KEY_NAME_COLOUR) {
                    text += segment->text;
                }
            }
        }
        std::erase(text, u' ');
        return text;
    }
    // The text of the identifier without spaces and colour codes ("\u001e{rrggbb}").
    static std::u16string textOf(const std::u16string& id) {
        // One marker character, an opening brace, six digits and a closing brace: 1 + 1 + 6 + 1 =
        // 9.
        constexpr size_t COLOUR_CODE_LENGTH = 9;
        std::u16string text = getLanguage()->getTextByString(id, true);
        // Each erase moves the rest of the text forward, so the search begins again at the front
        // and the loop ends when no marker is left.
        for (size_t at = text.find(u'\u001e'); at != std::u16string::npos; at = text.find(u'\u001e')) {
            text.erase(at, COLOUR_CODE_LENGTH);
        }
        std::erase(text, u' ');
        return text;
    }
    std::u16string keyName(int code) const { return input().inputCodeNames[static_cast<size_t>(code)]; }
    // Ticks just this hint and not the whole stage, so a test decides exactly how many steps each
    // hint gets and in which order.
    void tickAll(TriggerHint* hint, int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            hint->tick(0, DT);
        }
    }
};

TEST_F(TriggerHintTest, AnAutomaticHintShowsOnceInABubbleOnSantaWithTheKeyName) {
    TriggerHint* hint = addHint(u"HINTJUMP", true);
    putSantaAt(hint->position);
    tickAll(hint);
    ASSERT_EQ(bubbles().size(), 1u);
    const SpeechBubble& bubble = *bubbles()[0];
    EXPECT_EQ(bubble.owner.target, santa);
    EXPECT_EQ(bubble.style, SpeechBubble::STYLE_HERO);
    EXPECT_EQ(bubble.dismissMode, TriggerHint::DISMISS_JUMP);
    EXPECT_EQ(words(bubble, false), u"PressSpacetojumpoverobstacles");
    EXPECT_EQ(words(bubble, true), u"Space");
    EXPECT_TRUE(hint->bShown);

    // The old bubble is removed and Santa leaves and comes back, so an empty list at the end
    // proves that the second visit showed nothing.
    stage.controller()->speechBubbleList->deleteChildren();
    putSantaAt({0, 0, 0});
    tickAll(hint);
    putSantaAt(hint->position);
    tickAll(hint);
    EXPECT_TRUE(bubbles().empty());
}

TEST_F(TriggerHintTest, PlaceholdersBecomeThePrimaryKeysNamesInColour) {
    EXPECT_EQ(TriggerHint::replacePlaceholders(u"Press #FIRE# to jump"),
              u"Press \u001e{ffff80}" + keyName(KEY_SPACE) + u"\u001e{000001} to jump");
    // Two keys are bound to FIRE and only the first, A, is named. The two placeholders touch each
    // other, and each still gets its own pair of colour codes.
    global->configuration.keyBindings[GameConfiguration::FIRE] = {KEY_A, KEY_SPACE};
    EXPECT_EQ(TriggerHint::replacePlaceholders(u"#FIRE##ESC#"), u"\u001e{ffff80}" + keyName(KEY_A) +
                                                                    u"\u001e{000001}\u001e{ffff80}" +
                                                                    keyName(1) + u"\u001e{000001}");
}

TEST_F(TriggerHintTest, TheDismissModeFollowsTheTextAndItsIdentifierLaterRulesWinning) {
    // Where several rules match, the later one wins: FIRE beats LEFT and gives 2, UP beats FIRE
    // and gives 3, and the identifier HINTSWITCH gives 3 even with LEFT in the text.
    const struct {
        const char16_t* id;
        const char16_t* text;
        int mode;
    } cases[] = {
        {u"HINTESC", u"Press #ESC#", 0},    {u"X", u"#RIGHT# walks", 1}, {u"HINTMOVELEFTRIGHT", u"", 1},
        {u"X", u"#LEFT# then #FIRE#", 2},   {u"HINTJUMPUP", u"", 2},     {u"X", u"#FIRE# and #UP#", 3},
        {u"HINTSWITCH", u"#LEFT# here", 3}, {u"HINTTELESCOPE", u"", 3}};
    for (const auto& c : cases) {
        // The message gives the text's length because a narrow stream takes no UTF-16 text.
        EXPECT_EQ(TriggerHint::dismissModeFor(c.id, c.text), c.mode) << std::u16string(c.text).size();
    }
    const std::u16string switchText = getLanguage()->getTextByString(u"HINTSWITCH", true);
    EXPECT_EQ(TriggerHint::dismissModeFor(u"HINTSWITCH", switchText), 3);
}

TEST_F(TriggerHintTest, HintsWithoutTextInThisModeShowNothingButCountAsShown) {
    for (const char16_t* id : {u"IOS_HINTSTATS", u"HINTJUMPUP", u"HINTAPPLEJUMP", u"NOSUCHHINT"}) {
        TriggerHint* hint = addHint(id, true);
        putSantaAt(hint->position);
        tickAll(hint);
        EXPECT_TRUE(bubbles().empty()) << std::u16string(id).size();
        // The flag has to be set even without a bubble, or a hint chained to this one would wait
        // for good.
        EXPECT_TRUE(hint->bShown);
        hint->destroy();
    }
}

TEST_F(TriggerHintTest, InTouchModeTheTouchTextIsShown) {
    setTouchMode(true);
    TriggerHint* jump = addHint(u"HINTJUMP", true);
    putSantaAt(jump->position);
    tickAll(jump);
    ASSERT_EQ(bubbles().size(), 1u);
    EXPECT_EQ(words(*bubbles()[0], false), textOf(u"IOS_HINTJUMP"));
    jump->destroy();

    // Santa still stands on the spot, so this hint fires without a move. A single bubble
    // afterwards means that the first hint's bubble did not stay beside it.
    TriggerHint* jumpUp = addHint(u"HINTJUMPUP", true);
    tickAll(jumpUp);
    ASSERT_EQ(bubbles().size(), 1u);
    EXPECT_EQ(words(*bubbles()[0], false), textOf(u"IOS_HINTJUMPUP"));
    EXPECT_EQ(bubbles()[0]->dismissMode, TriggerHint::DISMISS_JUMP);
}

TEST_F(TriggerHintTest, WithoutTheTutorialAutomaticHintsAndThoseChainedToThemNeverShow) {
    global->configuration.bInGameHelp = false;
    TriggerHint* first = addHint(u"HINTJUMP", true);
    TriggerHint* chained = addHint(u"HINTSWITCH", false);
    chained->previousHint.link(first);
    putSantaAt(first->position);
    // The use is chosen once, before the blocked ticks, and not again after the tutorial is
    // switched on: the request has to outlast the wait.
    chooseToUse(chained);
    for (int i = 0; i < 64; ++i) {
        tickAll(first);
        tickAll(chained);
    }
    EXPECT_TRUE(bubbles().empty());
    EXPECT_FALSE(first->bShown);
    EXPECT_FALSE(chained->bShown);

    global->configuration.bInGameHelp = true;
    // The first hint ticks before the chained one, so its shown flag is already set when the
    // chained hint looks at it in the same round.
    tickAll(first);
    tickAll(chained);
    EXPECT_TRUE(chained->bShown) << "released once the first was shown";
    ASSERT_EQ(bubbles().size(), 1u);
    EXPECT_EQ(bubbles()[0]->dismissMode, TriggerHint::DISMISS_USE);
}

TEST_F(TriggerHintTest, ADelayedHintShowsAfterItsDelayEvenWhenSantaLeft) {
    TriggerHint* hint = addHint(u"HINTJUMP", true);
    hint->hintDelay = 2.0;
    putSantaAt(hint->position);
    tickAll(hint);
    putSantaAt({0, 0, 0});
    // One tick with Santa on the spot starts the delay, and 127 without him still show nothing.
    // The 129th tick brings the bubble.
    tickAll(hint, 127);
    EXPECT_TRUE(bubbles().empty());
    tickAll(hint);
    EXPECT_EQ(bubbles().size(), 1u);
}

TEST_F(TriggerHintTest, AHintUsedAgainShowsAgainAndAnObjectsHintIsItsOwn) {
    ZynObject* sign = stage.addObject({320, 0, 0});
    TriggerHint* hint = addHint(u"HINTSWITCH", false);
    hint->originator.link(sign);
    putSantaAt(hint->position);
    tickAll(hint);
    EXPECT_TRUE(bubbles().empty()) << "not used";
    chooseToUse(hint);
    tickAll(hint);
    ASSERT_EQ(bubbles().size(), 1u);
    EXPECT_EQ(bubbles()[0]->owner.target, sign);
    EXPECT_EQ(bubbles()[0]->style, SpeechBubble::STYLE_OBJECT);
    stage.controller()->speechBubbleList->deleteChildren();
    // No second choice is made here. Unlike an automatic hint, a used one isn't held back by
    // having been shown before.
    tickAll(hint);
    EXPECT_EQ(bubbles().size(), 1u);
}

} // namespace

namespace {

TEST_F(TriggerHintTest, APanelHintOpensOneHintOverlayOverTheLevel) {
    global->fontMedium = global->fontSmall;
    global->fontLarge = global->fontSmall;
    TriggerHint* hint = addHint(u"HINTJUMP", true);
    hint->bSpeechBubble = false;
    hint->hintTitleID = u"HINTJUMP";
    putSantaAt(hint->position);
    tickAll(hint);
    auto* overlay = dynamic_cast<OverlayHint*>(stage.root->contextOverlay);
    ASSERT_NE(overlay, nullptr);
    EXPECT_GT(overlay->contentWidth, 0.0f);
    EXPECT_TRUE(bubbles().empty());
    // Santa hasn't moved, so each further tick could open the panel again. The unchanged pointer
    // shows that none did.
    tickAll(hint, 3);
    EXPECT_EQ(stage.root->contextOverlay, overlay) << "no second overlay replaced it";
}

} // namespace
