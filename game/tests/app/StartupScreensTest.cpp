/*
 * Drives the start-up screens on a real screen stack: the splash lies on top, the title sequence
 * under it, and the main menu comes after both. The fixture runs the loader before each test, so a
 * test finds the splash as the top screen and reaches the title through the splash's prev link.
 * Some tests step whole frames through the shell, which shows how the screens hand over to each
 * other. Others call tickContents directly with a chosen time and step, so they can land exactly
 * on an event or a blend value.
 */
#include "app/ContextLogoSplash.h"
#include "app/ContextTitlePicture.h"
#include "app/ContextTitleSequence.h"
#include "app/FadingSprite.h"
#include "menus/ContextMain.h"
#include "menus/LogoItem.h"
#include "menus/RadialFader.h"
#include "object/ChildIterator.h"
#include "support/ShellTestEngine.h"
#include "support/TestKeys.h"
#include "text/TextLabel.h"

#include <gtest/gtest.h>

namespace {

class StartupScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shell.runLoader();
        ASSERT_TRUE(shell.isLoaded());
    }

    // Counts by dynamic_cast, so children of classes derived from T count too, and a child of
    // another class adds 0.
    template <class T> int childrenOf(RyxBase& parent) {
        int count = 0;
        for (ChildIterator it(&parent, 0); !it.bDone; it.next()) {
            count += dynamic_cast<T*>(it.current) ? 1 : 0;
        }
        return count;
    }

    // Escape hit in one frame, then let go in the next.
    void frameWithEscape() {
        shell.advance();
        // Down now and not down in the previous state is what makes this a fresh hit rather than a
        // held key.
        shell.input().keys[KEY_ESCAPE] = RyxInput::DOWN_BIT;
        shell.input().previousKeys[KEY_ESCAPE] = 0;
        shell.stack().tickWrapper(0, ShellTestEngine::FRAME_STEP);
        shell.input().keys[KEY_ESCAPE] = 0;
    }

    ShellTestEngine shell;
};

TEST_F(StartupScreensTest, EscapeEndsTheSplashAndTheTitleStartsFromNought) {
    auto* splash = dynamic_cast<ContextLogoSplash*>(shell.stack().topScreen());
    ASSERT_NE(splash, nullptr);
    auto* title = dynamic_cast<ContextTitleSequence*>(splash->prev);
    ASSERT_NE(title, nullptr);
    for (int i = 0; i < 30; ++i) {
        shell.frame();
    }
    EXPECT_GT(splash->time, 0.4);
    // The covered title gets no time at all while the splash runs, which is why its clock must be
    // exactly 0.
    EXPECT_EQ(title->time, 0.0);
    frameWithEscape();
    shell.frame();
    EXPECT_EQ(shell.stack().topScreen(), title);
    EXPECT_NEAR(title->time, ShellTestEngine::FRAME_STEP, 1e-9);
    // The title opens behind a closed fader that clears in a second.
    EXPECT_EQ(shell.stack().pRadialFader->target, 0.0f);
    EXPECT_NEAR(shell.stack().pRadialFader->value, 1.0f - ShellTestEngine::FRAME_STEP, 1e-5);
}

TEST_F(StartupScreensTest, TheSplashShowsTheLogoForItsDurationOnBlack) {
    auto* splash = dynamic_cast<ContextLogoSplash*>(shell.stack().topScreen());
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->clearColour, 0xFF000000u);
    EXPECT_DOUBLE_EQ(splash->duration, 3.5);
    EXPECT_TRUE(splash->bFinishOnAnyInput);
    EXPECT_FALSE(splash->bShowPointer);
    auto* logo = dynamic_cast<FadingSprite*>(splash->firstChild);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->scaleMode, Renderable::SCALE_ASPECT_CORRECTED);
    EXPECT_DOUBLE_EQ(logo->lifetime, 2.5);
    // The cap of 120 frames of 1/30 s gives 4 s, so a splash that never ends fails the test
    // instead of hanging it; 3.5 s need about 105 frames.
    for (int i = 0; i < 120 && !splash->bFinished; ++i) {
        shell.frame(1.0 / 30.0);
    }
    EXPECT_TRUE(splash->bFinished);
    // The logo's 2.5 s run out before the splash's 3.5 s, so it must be gone by now.
    EXPECT_EQ(splash->firstChild, nullptr);
}

// Each event fires in the tick whose interval (t - dt, t] holds it, once, however long the tick.
TEST_F(StartupScreensTest, TheTitleRunsItsEventsOnceEach) {
    auto* title = dynamic_cast<ContextTitleSequence*>(shell.stack().topScreen()->prev);
    ASSERT_NE(title, nullptr);
    title->tickContents(1.9, 0.1);
    EXPECT_EQ(childrenOf<TextLabel>(*title), 0);
    // Each step begins where the last one ended, here 2.5 - 0.6 = 1.9, so the calls cover the time
    // without gaps or overlaps.
    title->tickContents(2.5, 0.6);
    EXPECT_EQ(childrenOf<TextLabel>(*title), 2);
    title->tickContents(2.6, 0.1);
    EXPECT_EQ(childrenOf<TextLabel>(*title), 2);
    EXPECT_TRUE(global->titlePicture->bBlurred);
    title->tickContents(6.0, 3.4);
    EXPECT_FALSE(global->titlePicture->bBlurred);
    title->tickContents(9.0, 3.0);
    EXPECT_EQ(childrenOf<LogoItem>(*title), 1);
    title->tickContents(20.0, 11.0);
    // A tick that ends on 20.0 leaves the title running; the next one, just past it, ends it.
    EXPECT_FALSE(title->bFinished);
    title->tickContents(20.01, 0.01);
    EXPECT_TRUE(title->bFinished);
}

TEST_F(StartupScreensTest, ThePictureBlendsBetweenItsSharpAndBlurredVersions) {
    ContextTitlePicture& picture = *global->titlePicture;
    picture.tickContents(0, 0);
    EXPECT_EQ(picture.blend, 1.0f);
    EXPECT_TRUE(picture.sharpSprite->bHidden);
    EXPECT_FALSE(picture.blurredSprite->bHidden);
    picture.bBlurred = false;
    picture.tickContents(0, 1.0);
    // One second takes the blend from 1 to 0.5. The 1.5 s that follow would take it to -0.25, so
    // the check for exactly 0 shows that it is clamped.
    EXPECT_FLOAT_EQ(picture.blend, 0.5f);
    EXPECT_FALSE(picture.sharpSprite->bHidden);
    EXPECT_FALSE(picture.blurredSprite->bHidden);
    // The alpha is the top byte: 0.5 * 255 = 127.5, cut to 127.
    EXPECT_EQ(picture.blurredSprite->color >> 24, 127u);
    picture.tickContents(0, 1.5);
    EXPECT_EQ(picture.blend, 0.0f);
    EXPECT_FALSE(picture.sharpSprite->bHidden);
    EXPECT_TRUE(picture.blurredSprite->bHidden);
}

TEST_F(StartupScreensTest, TheMainMenuSharpensThePictureAndSavesWhenOnTop) {
    global->profiles.addProfile(u"Ann");
    // The first escape ends the splash and the second the title; the frame after each lets the
    // stack move on.
    frameWithEscape();
    shell.frame();
    frameWithEscape();
    shell.frame();
    auto* mainMenu = dynamic_cast<ContextMain*>(shell.stack().topScreen());
    ASSERT_NE(mainMenu, nullptr);
    EXPECT_FALSE(global->titlePicture->bBlurred);
    // The save is seen only through its log line, so a change to that text fails here.
    EXPECT_NE(shell.graphics.logText().find("Global::saveUserData(): Saving."), std::string::npos);
    auto* logo = dynamic_cast<LogoItem*>(mainMenu->firstChild);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->position, V3(0, 120, 0));
    EXPECT_FLOAT_EQ(logo->scale.x, 0.8f);
    EXPECT_TRUE(mainMenu->bConfirmEscape);
    frameWithEscape();
    shell.frame();
    EXPECT_TRUE(global->titlePicture->bBlurred);
}

} // namespace
