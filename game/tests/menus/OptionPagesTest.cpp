/*
 * Drives the option screens through simulated taps, keys and joystick codes, and checks what
 * reaches the configuration, the audio and the graphics. A test opens a page on the shell's screen
 * stack, sends input at offsets from the view's centre, runs frames so that the page reacts, and
 * then reads the state. Much of that state is shared: the global configuration, the engine's
 * language fields and the video modes outlive a page, so tests set the values they depend on first
 * and put some back at the end. Several tests tell leaving a page apart from merely covering it,
 * because settings such as sound quality and video mode are applied on leaving.
 */
#include "app/RestartRequest.h"
#include "audio/RyxAudio.h"
#include "menus/Checkbox.h"
#include "menus/ChoiceSpinner.h"
#include "menus/ContextAdvancedOptions.h"
#include "menus/ContextControlsKeys.h"
#include "menus/ContextControlsMenuKeys.h"
#include "menus/ContextControlsOptions.h"
#include "menus/ContextControlsTouch.h"
#include "menus/ContextGameplayOptions.h"
#include "menus/ContextGraphicsOptions.h"
#include "menus/ContextHelp.h"
#include "menus/ContextOptions.h"
#include "menus/ContextPressKey.h"
#include "menus/ContextSoundOptions.h"
#include "menus/MenuButton.h"
#include "menus/MenuItemLink.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"
#include "render/VideoMode.h"
#include "support/OptionScreenTest.h"

#include <ryx/platform/Audio.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Walks the sibling chain of the menu's navigation list, so it counts the items that can be
// reached by navigation, not all children of the menu.
int countLinks(const ContextMenu& menu) {
    int n = 0;
    for (const BasicLink* node = menu.navigationItems.firstChild; node; node = node->next) {
        ++n;
    }
    return n;
}

// Adds helpers for the mode list, for covering a page and for Escape to the option screen fixture.
class OptionPagesTest : public OptionScreenTest {
  protected:
    RyxGraphics& graphics() { return *shell.engine().pRyxGraphics; }

    // The device's mode list replaced by modes of the given sizes, the current mode set.
    void setModes(const std::vector<std::pair<int, int>>& sizes, int width, int height) {
        // The old modes must go first, since the advanced page's index and names follow the order
        // of this list.
        graphics().videoModes.deleteChildren();
        for (const auto& [w, h] : sizes) {
            graphics().videoModes.addChild(new VideoMode(w, h));
        }
        // These fields are set without switching the device, and the size need not be in the list:
        // one test sets 1280x720 with no such mode listed.
        graphics().videoModeWidth = width;
        graphics().videoModeHeight = height;
    }

    // A plain screen over the top one, closed again.
    void coverAndUncover() {
        // The cover deletes itself once finished, so the pointer must not be used after the frames
        // below. They let the stack drop it and bring the page underneath back to the top.
        auto* cover = new ContextMenu;
        cover->bDeleteWhenFinished = true;
        open(cover);
        cover->bFinished = true;
        frames(2);
    }

    void pressEscape() { hit({1}); }
};

TEST_F(OptionPagesTest, TheLanguageButtonExistsOnlyInMultiLanguageModeAndAsksForALanguageAtRestart) {
    // The value 0 leaves the language button out, while -1 creates it. The page must be
    // constructed after the change, because the button is present or absent from then on.
    shell.engine().singleLanguage = 0;
    ContextOptions single;
    EXPECT_EQ(single.changeLanguageButton, nullptr);
    EXPECT_EQ(countLinks(single), 7);
    EXPECT_FLOAT_EQ(single.networkWizardButton->position.y, -100.0f);
    // Help stays at -200 whether or not the language button takes the place at -150, so a tap at
    // -200 reaches it in both modes.
    EXPECT_FLOAT_EQ(single.helpButton->position.y, -200.0f);
    EXPECT_FLOAT_EQ(single.helpButton->pSkin->width, 160.0f);

    shell.engine().singleLanguage = -1;
    auto* options = open(new ContextOptions);
    ASSERT_NE(options->changeLanguageButton, nullptr);
    EXPECT_EQ(countLinks(*options), 8);
    EXPECT_FLOAT_EQ(options->changeLanguageButton->position.y, -150.0f);
    tapAt(0, -150);
    frames(1);
    // Choosing the button stores -1 as the default language and requests a restart; no language is
    // picked on this page.
    EXPECT_EQ(shell.engine().defaultLanguage, -1);
    EXPECT_TRUE(bRestartRequested);
    // The page has to consume the click, or it would act on it again in the next tick.
    EXPECT_FALSE(options->changeLanguageButton->bClicked);
    // The request flag and the language fields outlive the page, so they are put back for the
    // tests that follow.
    bRestartRequested = false;
    shell.engine().singleLanguage = 0;
    shell.engine().defaultLanguage = 0;
}

TEST_F(OptionPagesTest, EachOptionsButtonOpensItsPage) {
    // y is the button's offset from the view's centre; the predicate recognises the page type that
    // must then be on top.
    struct Row {
        float y;
        std::function<bool(Context*)> isExpected;
    };
    const Row rows[] = {
        {100, [](Context* top) { return dynamic_cast<ContextGameplayOptions*>(top) != nullptr; }},
        {50, [](Context* top) { return dynamic_cast<ContextControlsOptions*>(top) != nullptr; }},
        {0, [](Context* top) { return dynamic_cast<ContextGraphicsOptions*>(top) != nullptr; }},
        {-50, [](Context* top) { return dynamic_cast<ContextSoundOptions*>(top) != nullptr; }},
        {-200, [](Context* top) { return dynamic_cast<ContextHelp*>(top) != nullptr; }},
    };
    auto* options = open(new ContextOptions);
    for (const Row& row : rows) {
        tapAt(0, row.y);
        frames(2);
        EXPECT_TRUE(row.isExpected(shell.stack().topScreen())) << row.y;
        // Escape has to uncover the same options page, not a new one, because the next row taps on
        // it again.
        pressEscape();
        frames(1);
        EXPECT_EQ(shell.stack().topScreen(), options) << row.y;
    }
}

// A page and its items, frames included, go with the page: made and deleted again, it leaves the engine
// as many objects as before (the first of each only after shared resources are made).
TEST_F(OptionPagesTest, ADeletedPageLeavesNoObjectsBehind) {
    const std::function<Context*()> pages[] = {
        [] { return new ContextOptions; },        [] { return new ContextGameplayOptions; },
        [] { return new ContextControlsOptions; }, [] { return new ContextGraphicsOptions; },
        [] { return new ContextSoundOptions; },   [] { return new ContextHelp; },
    };
    for (size_t i = 0; i < std::size(pages); ++i) {
        pages[i]()->destroy();
        const int objects = shell.engine().allObjects.countChildren();
        pages[i]()->destroy();
        EXPECT_EQ(shell.engine().allObjects.countChildren(), objects) << i;
    }
}

// The sound page opened in key navigation lands on the quality spinner; the menu's keys and the first
// joystick reach the music slider's right arrow alike.
TEST_F(OptionPagesTest, KeysAndJoystickRaiseTheMusicVolumeAtOnce) {
    // Both sequences have the same shape: one step twice, a different step once, then the press
    // that works the arrow.
    const std::vector<std::vector<int>> ways = {{208, 208, 205, 28}, {257, 257, 259, 272}};
    for (const std::vector<int>& codes : ways) {
        GameConfiguration& settings = global->configuration;
        // Starting at 15, a single step gives 16 of 24. On the platform's scale of 10000 that is
        // 10000 * 16 / 24 = 6666.67, which is expected cut down to 6666.
        settings.musicVolume = 15;
        settings.bMuteAudio = false;
        // The mode is set before the page is made, so that the page starts with an item selected
        // and the key steps count from there.
        ContextMenu::setMenuNavigationMode(ContextMenu::NAVIGATION_KEYS);
        auto* page = open(new ContextSoundOptions);
        frames(2);
        for (int code : codes) {
            hit({code});
        }
        frames(1);
        EXPECT_EQ(settings.musicVolume, 16) << codes[0];
        EXPECT_EQ(platform::audioGetConfig(platform::AUDIO_CONFIG_GVOL_STREAM), 6666u) << codes[0];
        page->bFinished = true;
        frames(2);
        // The navigation mode is static and survives the page, so it is reset before the joystick
        // sequence begins.
        resetNavigation();
    }
}

TEST_F(OptionPagesTest, TheSoundPageAppliesTheQualityWhenItIsLeftNotWhenCovered) {
    RyxAudio& audio = *shell.engine().pRyxAudio;
    // Each way out runs the same steps, so a page that applied its settings for one exit but not
    // for another would be named in the failure.
    const std::vector<std::pair<const char*, std::function<void()>>> exits = {
        {"Escape", [this] { pressEscape(); }},
        {"BACK", [this] { tapAt(80 - 385, -200); }},
        {"button 273", [this] { hit({273}); }},
    };
    for (const auto& [name, leave] : exits) {
        // Quality 1 stands for 22050 Hz and quality 2 for 44100 Hz. Applying it first gives each
        // exit the same starting frequency, even though the exit before it ended at 44100.
        global->configuration.audioQuality = 1;
        global->applyConfiguration(-1, -1);
        auto* page = open(new ContextSoundOptions);
        // The spinner is centred at x = 64 and its right arrow lies 127 further on, so this tap at
        // 191 raises the quality by one.
        tapAt(64 + 127, 100);
        EXPECT_EQ(global->configuration.audioQuality, 2) << name;
        coverAndUncover();
        // The setting already reads 2, but the device must keep its old frequency while the page
        // is covered and uncovered.
        EXPECT_EQ(audio.frequency, 22050) << name;
        leave();
        frames(1);
        EXPECT_NE(shell.stack().topScreen(), page) << name;
        EXPECT_EQ(audio.frequency, 44100) << name;
    }
}

// The text shadows follow each change of the detail at once; leaving the page applies nothing else.
TEST_F(OptionPagesTest, TheGraphicsPageKeepsTheDetailFlagCurrentAndAppliesNothingWhenLeft) {
    global->configuration.detail = 1;
    // A limit of 100 frames per second gives a timer period of 1 / 100 = 0.01 once applied, which
    // is the value compared at the end.
    global->configuration.maxFps = 100;
    global->applyConfiguration(-1, -1);
    ASSERT_TRUE(graphics().bDrawShadows);
    open(new ContextGraphicsOptions);
    tapAt(-127, 0);
    EXPECT_EQ(global->configuration.detail, 0);
    EXPECT_FALSE(graphics().bDrawShadows);
    tapAt(127, 0);
    EXPECT_EQ(global->configuration.detail, 1);
    EXPECT_TRUE(graphics().bDrawShadows);
    tapAt(-127, 0);
    // The limit is changed behind the page's back. If leaving applied the configuration, the
    // period would become 1 / 50 = 0.02 and the last check would fail.
    global->configuration.maxFps = 50;
    pressEscape();
    frames(1);
    EXPECT_FALSE(graphics().bDrawShadows);
    EXPECT_DOUBLE_EQ(shell.engine().timer.period, 0.01) << "leaving the page applied the settings";
}

TEST_F(OptionPagesTest, LetterboxIsEnabledInTheTickThatTurnsFullScreenOn) {
    global->configuration.bFullScreen = false;
    auto* page = open(new ContextAdvancedOptions);
    EXPECT_TRUE(page->letterboxCheckbox->bDisabled);
    const bool bLetterbox = global->configuration.bLetterbox;
    // A tap on the letterbox box while it is disabled must leave its setting alone.
    tapAt(103, 125 - 100);
    EXPECT_EQ(global->configuration.bLetterbox, bLetterbox);
    // The tap is built by hand and followed by a single frame, so that the checks see the very
    // tick in which full screen was switched on.
    shell.input().setMousePosition(CENTRE_X - 103, CENTRE_Y + 25, 0);
    shell.input().simulateTap();
    frames(1);
    EXPECT_TRUE(global->configuration.bFullScreen);
    EXPECT_FALSE(page->letterboxCheckbox->bDisabled);
    page->bFinished = true;
    // Leaving this page applies its settings. The flag is therefore set back to the graphics' real
    // state before the frames below close the page, or the test would ask for a switch to full
    // screen.
    global->configuration.bFullScreen = graphics().bFullScreen;
    frames(2);
}

TEST_F(OptionPagesTest, TheAdvancedPagePicksTheLaterOfTwoCurrentModesAndAppliesItOnlyWhenLeft) {
    // 800x600 is listed twice, at index 1 and 2, and the page has to select index 2. One step to
    // the right from there reaches 1024x768 at index 3.
    const std::vector<std::pair<int, int>> modes = {{640, 480}, {800, 600}, {800, 600}, {1024, 768}};
    const std::vector<std::pair<const char*, std::function<void()>>> exits = {
        {"Escape", [this] { pressEscape(); }},
        {"BACK", [this] { tapAt(80 - 385, -200); }},
    };
    for (const auto& [name, leave] : exits) {
        // The previous exit left 1024x768 as the current mode, so the list and the current size
        // are set again for each way out.
        setModes(modes, 800, 600);
        auto* page = open(new ContextAdvancedOptions);
        EXPECT_EQ(page->videoModeIndex, 2) << name;
        ASSERT_EQ(page->videoModeNames.size(), 4u);
        EXPECT_EQ(page->videoModeNames[3], u"1024x768 (4:3)");
        tapAt(127, 125);
        EXPECT_EQ(page->videoModeIndex, 3) << name;
        coverAndUncover();
        // A new index alone changes nothing in the graphics; the width stays 800 until the page is
        // left.
        EXPECT_EQ(graphics().videoModeWidth, 800) << name;
        leave();
        frames(1);
        EXPECT_EQ(graphics().videoModeWidth, 1024) << name;
        EXPECT_EQ(graphics().videoModeHeight, 768) << name;
    }
}

TEST_F(OptionPagesTest, WithoutAMatchingModeLeavingKeepsTheCurrentMode) {
    struct Row {
        const char* name;
        std::vector<std::pair<int, int>> modes;
    };
    // In both rows the current 1280x720 cannot be found, once because the list is empty and once
    // because the sizes differ.
    const Row rows[] = {{"no mode listed", {}}, {"no mode matches", {{640, 480}, {1024, 768}}}};
    for (const Row& row : rows) {
        setModes(row.modes, 1280, 720);
        auto* page = open(new ContextAdvancedOptions);
        // Index 0 is also the fallback, so it does not prove that the first mode is current.
        EXPECT_EQ(page->videoModeIndex, 0) << row.name;
        // The mode spinner is the first item in the navigation list; the test depends on that
        // order.
        const auto* link = static_cast<const MenuItemLink*>(page->navigationItems.firstChild);
        const auto* spinner = dynamic_cast<const ChoiceSpinner*>(link->item());
        ASSERT_NE(spinner, nullptr);
        // With an empty list index 0 has no name, and the spinner must show an empty text instead
        // of reading past the end.
        EXPECT_EQ(spinner->valueText(), row.modes.empty() ? std::u16string() : page->videoModeNames[0])
            << row.name;
        pressEscape();
        frames(1);
        // In the second row index 0 names 640x480, yet leaving without a choice must not switch to
        // it.
        EXPECT_EQ(graphics().videoModeWidth, 1280) << row.name;
        EXPECT_EQ(graphics().videoModeHeight, 720) << row.name;
    }
}

// Every screen of the options draws with the pointer over each of its navigable items.
TEST_F(OptionPagesTest, EveryScreenDrawsWithEachItemHovered) {
    // With -1 the options page includes its language button, so that button is hovered and drawn
    // as well.
    shell.engine().singleLanguage = -1;
    const std::vector<std::function<ContextMenu*()>> screens = {
        [] { return new ContextOptions; },
        [] { return new ContextGameplayOptions; },
        [] { return new ContextGraphicsOptions; },
        [] { return new ContextSoundOptions; },
        [] { return new ContextAdvancedOptions; },
        [] { return new ContextControlsOptions; },
        [] { return new ContextControlsTouch; },
        [] { return new ContextControlsKeys(ContextControlsKeys::PRIMARY); },
        [] { return new ContextControlsMenuKeys; },
        [] {
            // The screen keeps working with this address after the lambda has returned, hence the
            // static storage.
            static int32_t code = 0;
            return new ContextPressKey(&code, u"Jump", u"Press the new key");
        },
    };
    for (const auto& make : screens) {
        ContextMenu* screen = open(make());
        // The anchors are collected before any frame runs, so the list is not being walked while
        // the screen ticks. They are in the same coordinates that setMousePosition takes, so no
        // centre offset is added.
        std::vector<V3> anchors;
        for (BasicLink* node = screen->navigationItems.firstChild; node; node = node->next) {
            V3 anchor;
            static_cast<MenuItemLink*>(node)->item()->getNavigationAnchor(anchor, 0);
            anchors.push_back(anchor);
        }
        // No pixels are compared here; the test is that each hovered state gets through ticking
        // and drawing.
        for (const V3& anchor : anchors) {
            shell.input().setMousePosition(anchor.x, anchor.y, 0);
            frames(2);
            shell.engine().pRyxGraphics->clear();
            shell.stack().renderWrapper();
        }
        screen->bFinished = true;
        frames(1);
        // The stack must be empty again before the next screen opens, so that each one is drawn
        // alone.
        EXPECT_EQ(shell.stack().topScreen(), nullptr);
    }
    shell.engine().singleLanguage = 0;
}

TEST_F(OptionPagesTest, EachCheckBoxTogglesItsOwnSetting) {
    GameConfiguration& settings = global->configuration;
    struct Row {
        // A fresh page is made for each row, and field points straight into the live
        // configuration, so a tap that toggled a neighbouring box would leave the expected flag
        // unchanged.
        std::function<ContextMenu*()> make;
        V3 at;
        bool* field;
    };
    const Row rows[] = {
        {[] { return new ContextGameplayOptions; }, V3(0, 50, 0), &settings.bInGameHelp},
        {[] { return new ContextGameplayOptions; }, V3(0, 0, 0), &settings.bInGameClock},
        {[] { return new ContextGameplayOptions; }, V3(0, -50, 0), &settings.bAllowCheats},
        {[] { return new ContextSoundOptions; }, V3(-39, -50, 0), &settings.bInGameMusic},
        {[] { return new ContextSoundOptions; }, V3(-39, -100, 0), &settings.bMuteAudio},
        {[] { return new ContextAdvancedOptions; }, V3(-103, 25, 0), &settings.bFullScreen},
        {[] { return new ContextAdvancedOptions; }, V3(-103, -25, 0), &settings.bVSync},
        {[] { return new ContextAdvancedOptions; }, V3(-103, -75, 0), &settings.bBilinearFilter},
        {[] { return new ContextAdvancedOptions; }, V3(-103, -125, 0), &settings.bShowFps},
    };
    for (const Row& row : rows) {
        ContextMenu* screen = open(row.make());
        const bool bBefore = *row.field;
        tapAt(row.at.x, row.at.y);
        EXPECT_NE(*row.field, bBefore) << row.at.x << "," << row.at.y;
        // The second tap restores the old value before the page closes. That matters for full
        // screen, since leaving the advanced page applies what is set.
        tapAt(row.at.x, row.at.y);
        EXPECT_EQ(*row.field, bBefore) << row.at.x << "," << row.at.y;
        screen->bFinished = true;
        frames(1);
    }
}

} // namespace
