/*
 * Drives the debug console with scripted frames: keys are injected, the input is polled, and the
 * console then ticks on what was read. Most of the tests run on a headless engine and cover the
 * toggle, line editing, the commands with their effects on debug settings and frame timer, and the
 * layout as positioned text. The crash commands are caught as a fatal error and, in a forked
 * child, as a real signal. The last two tests use an offscreen device and look at pixels and the
 * camera's view.
 */
#include "core/Console.h"
#include "core/DebugDisplayTestSupport.h"
#include "core/TimeKeeper.h"
#include "support/FatalErrorCapture.h"
#include "support/InputTestSupport.h"

#include <ryx/platform/CrashHandler.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uint8_t KEY_RIGHT_SHIFT = 54;

// A console on a headless engine with the debug lock open, ticked frame by frame with scripted keys.
class ConsoleTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        startInput();
        // The keyboard is read from the second poll on.
        frame();
        ryx().bDebugLocked = false;
        console = std::make_unique<Console>();
    }

    void TearDown() override {
        console.reset();
        InputTest::TearDown();
    }

    Ryx& ryx() { return **engine; }

    // One frame with exactly these keys held and this character typed.
    void consoleFrame(std::initializer_list<uint8_t> held, char16_t typed = 0) {
        platform::releaseAllKeyboardKeys();
        for (const uint8_t key : held) {
            platform::injectKeyboardKey(key, true);
        }
        frame();
        // Set after the poll and cleared after the tick, so that one console tick sees the
        // character and the next frame starts without it.
        input().typedCharacter = typed;
        console->tickWrapper(0, 0);
        input().typedCharacter = 0;
    }

    // The second, empty frame releases the keys, so that the next call counts as a new press.
    void pressToggle(uint8_t shiftKey = Console::KEY_LEFT_SHIFT) {
        consoleFrame({shiftKey, Console::KEY_GRAVE});
        consoleFrame({});
    }

    void type(std::u16string_view text) {
        for (const char16_t c : text) {
            consoleFrame({}, c);
        }
    }

    // The key is still down after the last frame; the next consoleFrame call without it releases
    // it.
    void holdFor(uint8_t key, int frames) {
        for (int i = 0; i < frames; ++i) {
            consoleFrame({key});
        }
    }

    std::unique_ptr<Console> console;
};

TEST_F(ConsoleTest, LeftShiftWithGraveTogglesOnlyWhileTheLockIsOpen) {
    pressToggle(KEY_RIGHT_SHIFT);
    EXPECT_FALSE(console->bVisible) << "right Shift does not count";
    pressToggle();
    EXPECT_TRUE(console->bVisible);
    pressToggle();
    EXPECT_FALSE(console->bVisible);

    ryx().bDebugLocked = true;
    pressToggle();
    EXPECT_FALSE(console->bVisible);
    EXPECT_TRUE(logHas("Console::Console(): Starting console...\r\n"));
}

TEST_F(ConsoleTest, TypingEditsTheInputLineAndReturnRunsIt) {
    pressToggle();
    consoleFrame({Console::KEY_LEFT_SHIFT, Console::KEY_GRAVE}, u'~');
    consoleFrame({});
    EXPECT_FALSE(console->bVisible);
    EXPECT_EQ(console->inputLine, u"") << "the character of a toggle frame is not typed";
    pressToggle();

    // Backspace on the empty line does nothing; the second one removes the x, so debux becomes
    // debug.
    type(u"\bdebux\bg 5");
    EXPECT_EQ(console->inputLine, u"debug 5");
    type(u"\r");
    EXPECT_EQ(ryx().debugLevel, 5);
    EXPECT_EQ(console->inputLine, u"");
    type(u"\r");
    EXPECT_TRUE(console->history.empty()) << "the empty command prints nothing";

    pressToggle();
    type(u"x");
    EXPECT_EQ(console->inputLine, u"") << "a hidden console takes no characters";
}

TEST_F(ConsoleTest, CommandsChangeTheDebugSettings) {
    struct Case {
        std::u16string command;
        int debugLevel;
    };
    // The number may follow directly or after several spaces, and text behind it is ignored, so
    // the third case sets -2. A missing number, a word in its place or a space before the command
    // makes it unknown.
    for (const Case& c : {Case{u"debug 3", 3}, Case{u"debug", 7}, Case{u"debug  -2 and more", -2},
                          Case{u"debug9", 9}, Case{u"debug x", 7}, Case{u" debug 1", 7}}) {
        // 7 stands for an unchanged level, which is how the loop recognises an unknown command, so
        // no valid case may set 7.
        ryx().debugLevel = 7;
        console->history.clear();
        console->executeCommand(c.command);
        EXPECT_EQ(ryx().debugLevel, c.debugLevel) << wideToUtf8(c.command);
        const bool bUnknown = c.debugLevel == 7;
        EXPECT_EQ(console->history, bUnknown ? std::vector<std::u16string>{u"Unknown command: " + c.command}
                                             : std::vector<std::u16string>{});
    }
    EXPECT_TRUE(logHas("\t> Unknown command: debug\r\n"));
    EXPECT_FALSE(logHas("Console::print"));
}

TEST_F(ConsoleTest, RelOpensOrClosesTheLockForGood) {
    pressToggle();
    ryx().debugLevel = 3;
    // The lock is open already, so this must change nothing. rel 1 below closes it, hides the
    // console and clears the level, and the toggle keys no longer bring the console back.
    console->executeCommand(u"rel 0");
    EXPECT_FALSE(ryx().bDebugLocked);
    EXPECT_TRUE(console->bVisible);
    EXPECT_EQ(ryx().debugLevel, 3);

    console->executeCommand(u"rel 1");
    EXPECT_TRUE(ryx().bDebugLocked);
    EXPECT_FALSE(console->bVisible);
    EXPECT_EQ(ryx().debugLevel, 0) << "no overlay while the lock is closed";
    pressToggle();
    EXPECT_FALSE(console->bVisible);
}

TEST_F(ConsoleTest, FpsRestartsTheFrameTimerWithASanePeriod) {
    // Moves the time away from the timer's old start, so that the restart shows. Both tick starts
    // are set to the present time, which makes the step between them zero instead of the two
    // seconds that passed.
    advanceClocks(2.0);
    console->executeCommand(u"fps 0.05");
    EXPECT_DOUBLE_EQ(ryx().timer.period, 0.05);
    EXPECT_DOUBLE_EQ(ryx().timer.tickStart, ryx().pTimeKeeper->getTime());
    EXPECT_DOUBLE_EQ(ryx().timer.prevTickStart, ryx().timer.tickStart);

    // nan fails every ordering comparison, so a check that merely rejects values too small or too
    // large would let it through. A refused period leaves 0.05 in place.
    for (const char16_t* command : {u"fps -1", u"fps 1e300", u"fps inf", u"fps nan"}) {
        console->executeCommand(command);
        EXPECT_DOUBLE_EQ(ryx().timer.period, 0.05) << wideToUtf8(command);
        EXPECT_EQ(console->history.back(), u"Frame period out of range: " + std::u16string(command));
    }
    console->executeCommand(u"fps");
    EXPECT_EQ(console->history.back(), u"Unknown command: fps");
}

TEST_F(ConsoleTest, ViewFollowsPrintsUnlessScrolledBack) {
    pressToggle();
    for (int i = 0; i < 3; ++i) {
        console->print(u"line %d", i);
    }
    // scrollIndex is the history index of the lowest line shown, 2 after three prints. A held key
    // moves it one line a frame and stops at 0 or at the newest line; from there the view follows
    // prints again.
    EXPECT_EQ(console->scrollIndex, 2);
    holdFor(Console::KEY_PAGE_UP, 5);
    EXPECT_EQ(console->scrollIndex, 0);
    console->print(u"line %d", 3);
    EXPECT_EQ(console->scrollIndex, 0) << "scrolled back: the view stays";
    holdFor(Console::KEY_PAGE_DOWN, 2);
    EXPECT_EQ(console->scrollIndex, 2);
    holdFor(Console::KEY_PAGE_DOWN, 5);
    EXPECT_EQ(console->scrollIndex, 3);
    console->print(u"line %d", 4);
    EXPECT_EQ(console->scrollIndex, 4);
    EXPECT_TRUE(logHas("\t> line 4\r\n"));
}

TEST_F(ConsoleTest, LayoutShowsTheInputLineAndFortyOneHistoryLines) {
    for (int i = 0; i < 100; ++i) {
        console->print(u"%d", i);
    }
    console->inputLine = u"debug";
    ryx().timer.tickStart = 10.1; // 80 eighths of a second: even, the cursor shows
    const std::vector<PlacedText> lines = console->layoutLines(12.0f);
    // One input line and 41 history lines, from 99 at the bottom to 99 - 40 = 59 at the top, 12
    // units apart.
    ASSERT_EQ(lines.size(), 42u);
    EXPECT_EQ(lines[0].text, u"> debug_");
    EXPECT_EQ(lines[0].x, -400.0f);
    EXPECT_EQ(lines[0].y, -228.0f);
    EXPECT_EQ(lines[1].text, u"99");
    EXPECT_EQ(lines[1].y, -216.0f);
    EXPECT_EQ(lines[41].text, u"59");
    EXPECT_EQ(lines[41].x, -400.0f);
    EXPECT_EQ(lines[41].y, -228.0f + 41 * 12.0f);

    ryx().timer.tickStart = 10.2;
    console->scrollIndex = 1;
    const std::vector<PlacedText> scrolled = console->layoutLines(12.0f);
    ASSERT_EQ(scrolled.size(), 3u) << "stops at the oldest line";
    EXPECT_EQ(scrolled[0].text, u"> debug");
    EXPECT_EQ(scrolled[2].text, u"0");
}

TEST_F(ConsoleTest, CrashIsAFatalError) {
    const std::u16string text = fatalTextOf([this] { console->executeCommand(u"crash"); });
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test;
    // what follows in the message is left open.
    EXPECT_EQ(text.rfind(u"Error: Crash requested.\n Function: Console::executeCommand()\n File: Console", 0),
              0u)
        << wideToUtf8(text);
}

TEST_F(ConsoleTest, Crash2EndsTheProcessThroughTheCrashHandler) {
    TemporaryFolder crashFolder;
    const pid_t child = fork();
    if (child == 0) {
        platform::installCrashHandler(crashFolder.path, "crash.FVL.mdmp", "crash.FVL.log");
        console->executeCommand(u"crash2");
        // Reached if the command returns. _exit skips destructors and the rest of the program, so
        // the child neither removes the folder nor runs further tests, and the parent sees a
        // normal exit instead of a signal.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_NE(readWholeFile(crashFolder.file("crash.FVL.mdmp")).find("(SIGSEGV)"), std::string::npos);
}

TEST_F(DebugDisplayDeviceTest, ConsoleDrawsItsLinesAtTheLowerLeftOnlyWhileVisible) {
    for (int i = 0; i < 5; ++i) {
        console().print(u"line %d of the console", i);
    }
    test.engine->debugLevel = 0x08;
    render([this] { console().renderWrapper(); });
    EXPECT_EQ(litPixels(0, 0, 400, 240), 0) << "hidden";

    console().bVisible = true;
    render([this] { console().renderWrapper(); });
    EXPECT_GT(litPixels(0, 228, 200, 240), 0) << "the input line";
    // Lines are 12 pixels high: the input line starts at row 228 and the fifth history line at 228
    // - 5 * 12 = 168.
    EXPECT_GT(litPixels(0, 168, 200, 180), 0) << "the oldest of five history lines";
    EXPECT_EQ(litPixels(0, 0, 400, 160), 0) << "nothing above the history";
    EXPECT_EQ(litPixels(250, 160, 400, 240), 0) << "short lines stay left";
    EXPECT_EQ(test.engine->debugLevel, 0x08) << "the debug level is back after drawing";
}

TEST_F(DebugDisplayDeviceTest, ConsoleViewSpansTheViewportOneUnitPerPixel) {
    const RectF view = console().pCamera->getViewRect(0.0f);
    EXPECT_FLOAT_EQ(view.left, -200.0f);
    EXPECT_FLOAT_EQ(view.bottom, -120.0f);

    test.graphics().viewportWidth = 1000;
    test.graphics().viewportHeight = 500;
    // The view is laid out again from the new viewport: half of 1000 by 500 to each side of the
    // centre.
    console().onPresentationRestored();
    const RectF restored = console().pCamera->getViewRect(0.0f);
    EXPECT_FLOAT_EQ(restored.left, -500.0f);
    EXPECT_FLOAT_EQ(restored.top, 250.0f);
}

} // namespace
