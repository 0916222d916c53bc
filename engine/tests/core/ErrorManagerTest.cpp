/*
 * Checks how the engine words its errors and how a fatal one ends the program. The message tests
 * install a ScopedFatalErrorCatcher, under which a fatal error arrives as a FatalError exception
 * whose text can be compared. The death tests leave the catcher out, so the real exit runs in a
 * child process while the parent checks exit status, stderr and the log files left on disk.
 */
#include "core/ErrorManager.h"
#include "core/HeadlessRyx.h"
#include "core/Logger.h"
#include "render/HResult.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The expected message below quotes this statement and this function's name, so a change to either
// must be made there too.
void failingAssertion(int value) { RYX_ASSERT(value == 3); }

void failingError() { RYX_ERROR(u"Could not find resource '%s'.", u"santa"); }

TEST(ErrorManager, HresultToString) {
    EXPECT_EQ(ErrorManager::hresultToString(0), u"S_OK");
    // 1 is a success code as well: HRESULT failures have the top bit set, so both 0 and 1 read as
    // S_OK.
    EXPECT_EQ(ErrorManager::hresultToString(1), u"S_OK");
    EXPECT_EQ(ErrorManager::hresultToString(D3DERR_DEVICELOST), u"D3DERR_DEVICELOST (0x88760868)");
}

TEST(ErrorManager, MessageFormsNameFunctionFileAndLine) {
    ScopedFatalErrorCatcher catcher;
    try {
        failingAssertion(2);
        FAIL();
    } catch (const FatalError& e) {
        // The comparison stops before " Line: " because the line number moves with each edit above
        // the helpers.
        EXPECT_EQ(e.message.substr(0, e.message.find(u" Line: ")),
                  u"Error: Assertion failed.\n Statement: value == 3\n Function: {anonymous}::failingAssertion()\n"
                  u" File: ErrorManagerTest.cpp\n");
    }
    try {
        failingError();
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.message.substr(0, e.message.find(u" Line: ")),
                  u"Error: Could not find resource 'santa'.\n Function: {anonymous}::failingError()\n"
                  u" File: ErrorManagerTest.cpp\n");
    }
}

TEST(ErrorManager, PercentSignsInTheTextAreKept) {
    ScopedFatalErrorCatcher catcher;
    try {
        // The text goes in as an argument of "%s". Were the result formatted a second time, its
        // "%d" would ask for an argument that is not there.
        ErrorManager::error(u"%s", u"100%d done");
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(e.message, u"100%d done");
    }
}

void logAndFail(const char16_t* first, const char16_t* nested) {
    ScopedDataHome home;
    HeadlessStartup startup;
    startup.logPath = home.folder.wideFile("run.log");
    Ryx engine(startup);
    if (nested) {
        // An error raised while the fatal path runs (here: from an exit handler).
        static const char16_t* nestedText = nested;
        // atexit takes a plain function pointer, so the lambda cannot capture and reads the text
        // from a static variable.
        std::atexit([] { ErrorManager::error(u"%s", nestedText); });
    }
    ErrorManager::error(u"%s", first);
}

TEST(ErrorManagerDeathTest, FatalErrorExitsWithMinusOneAndWritesCrashLog) {
    setenv("FROSTVALE_NONINTERACTIVE_ERRORS", "1", 1);
    // An exit status keeps only its low 8 bits, so exit(-1) is seen by the parent as 255.
    EXPECT_EXIT(logAndFail(u"first failure", nullptr), ::testing::ExitedWithCode(255), "first failure");
}

TEST(ErrorManagerDeathTest, CrashLogEndsWithForcedExit) {
    setenv("FROSTVALE_NONINTERACTIVE_ERRORS", "1", 1);
    // The folder belongs to the parent, so the logs written by the child can still be read after
    // it has exited.
    ScopedDataHome home;
    const SharedWithDeathTests shared(home.folder);
    const std::string logPath = home.folder.file("run.log");
    EXPECT_EXIT(
        {
            HeadlessStartup startup;
            startup.logPath = home.folder.wideFile("run.log");
            Ryx engine(startup);
            ErrorManager::error(u"%s", u"broken");
        },
        ::testing::ExitedWithCode(255), "broken");
    const std::string log = readWholeFile(logPath);
    EXPECT_NE(log.find("ErrorManager::error(): broken\r\n"), std::string::npos);
    // ends_with also proves that nothing, such as a shutdown message, was logged after the forced
    // exit.
    EXPECT_TRUE(log.ends_with("\tErrorManager::error(): Forced exit.\r\n"));
    EXPECT_EQ(readWholeFile(home.dataFolder() + "crash.FVL.log"), log);
}

TEST(ErrorManagerDeathTest, NestedErrorShowsFirstTextAndStillExits) {
    setenv("FROSTVALE_NONINTERACTIVE_ERRORS", "1", 1);
    EXPECT_EXIT(logAndFail(u"outer failure", u"inner failure"), ::testing::ExitedWithCode(255),
                "Error: outer failure");
}

}  // namespace
