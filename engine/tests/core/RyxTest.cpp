/*
 * Starts and stops the full engine against real files and checks its configuration, log and fatal
 * start errors. The fixture supplies a program folder for FVL.cfg.static, a private data folder
 * for FVL.cfg and FVL.log, and an offscreen window. A test writes its configuration first, runs
 * Ryx in an inner scope, and reads the files after the destructor has written its shutdown lines.
 * Failing starts go through fatalTextOf, which returns the error text.
 */
#include "core/Ryx.h"
#include "io/FileUtils.h"
#include "io/MemoryIniFile.h"
#include "object/RyxBase.h"
#include "support/FatalErrorCapture.h"
#include "support/TestSupport.h"
#include "support/VideoTestSupport.h"

#include <ryx/platform/Window.h>

#include <gtest/gtest.h>

namespace {

// Enough for a start without error. Without languageMask, for example, the start is fatal, so a
// setting that becomes required has to be added here as well.
const char* const COMPLETE_STATIC_CONFIG = "[Language]\r\nsingleLanguage=0\r\nlanguageMask=*\r\n"
                                           "[Edition]\r\nbHoliday=No\r\n"
                                           "[Graphics]\r\nditherDepth=16\r\nhq2x=1\r\n";

// A program folder with its static configuration and a private data folder.
class EngineStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        setProgramFolderForTests(utf8ToWide(program.path + "/"));
        useOffscreenVideoByDefault();
        window = platform::Window::create("Frostvale", 0, 0, 64, 64);
        // A failed ASSERT in SetUp keeps the test body from running, so no test passes a null
        // window to the engine.
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { setProgramFolderForTests(u""); }

    void writeStaticConfig(const std::string& text) { writeWholeFile(program.file("FVL.cfg.static"), text); }
    void writeUserConfig(const std::string& text) {
        // The engine has not run yet, so the data folder may not exist.
        std::filesystem::create_directories(home.dataFolder());
        writeWholeFile(home.dataFolder() + "FVL.cfg", text);
    }
    std::string log() const { return readWholeFile(home.dataFolder() + "FVL.log"); }

    // Members are destroyed in reverse order: the window goes first, then the program folder, then
    // the data home.
    ScopedDataHome home;
    TemporaryFolder program;
    std::unique_ptr<platform::Window> window;
};

TEST_F(EngineStartTest, FirstRunWritesEverySettingWithItsDefault) {
    writeStaticConfig(COMPLETE_STATIC_CONFIG);
    {
        Ryx engine(window.get());
        EXPECT_EQ(engine.ditherDepth, 16);
        EXPECT_EQ(engine.hq2x, 1);
        EXPECT_EQ(engine.languageMask, u"*");
        // No user file exists here, so this comes from the default debugCode=1, which leaves
        // debugging locked.
        EXPECT_TRUE(engine.bDebugLocked);
        EXPECT_TRUE(engine.bEnableDelayedLoad);
    }
    // The section is compared as one block, so the order of its keys and the "\r\n" line ends are
    // checked along with the defaults.
    EXPECT_NE(readWholeFile(home.dataFolder() + "FVL.cfg")
                  .find("[Ryx]\r\nbEnableDelayedLoad=Yes\r\nbTickWhilePaused=No\r\ndebugCode=1\r\ndebugLevel=0\r\n"
                        "defaultLanguage=-2\r\nwarning=Do NOT modify this file unless you are explicitly "
                        "instructed to do so!\r\n"),
              std::string::npos);
    EXPECT_NE(readWholeFile(home.dataFolder() + "FVL.cfg").find("[RyxAudio]\r\n"), std::string::npos);
    EXPECT_NE(readWholeFile(home.dataFolder() + "FVL.cfg").find("[FontCache]\r\ncacheTTLframes="), std::string::npos);
    const std::string text = log();
    for (const char* line : {"\tRyx engine\r\n", "\tHQ2X: 1\r\n", "Ryx::Ryx(): Started.\r\n",
                             "FontGDI::FontGDI(): Creating GDI font (height=12 pixels, raw=12).\r\n",
                             "Console::Console(): Starting console...\r\n",
                             "Ryx::~Ryx(): Initiating shutdown...\r\n", "Ryx::~Ryx(): 3...\r\n",
                             "Ryx::~Ryx(): 4...\r\n", "Ryx::~Ryx(): 13...\r\n",
                             "Ryx::~Ryx(): Done. Clean exit.\r\n"}) {
        // Each line is searched from the start of the log, so this proves that it is present but
        // not its position.
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(text.find("Rendered"), std::string::npos);
    EXPECT_EQ(text.find("Objects still allocated"), std::string::npos);
}

TEST_F(EngineStartTest, DebugLevelNeedsTheDebugCode) {
    writeStaticConfig(COMPLETE_STATIC_CONFIG);
    writeUserConfig("[Ryx]\r\ndebugLevel=7\r\ndebugCode=1\r\n");
    {
        Ryx engine(window.get());
        // The level in the file is 7, but without the right code it is dropped to 0 rather than
        // refused with an error.
        EXPECT_EQ(engine.debugLevel, 0);
    }
    EXPECT_EQ(log().find("Objects still allocated"), std::string::npos);

    writeUserConfig("[Ryx]\r\ndebugLevel=7\r\ndebugCode=61370\r\n");
    {
        Ryx engine(window.get());
        EXPECT_EQ(engine.debugLevel, 7);
        EXPECT_FALSE(engine.bDebugLocked);
        // Left alive on purpose: the engine reports them as leaks.
        RyxBase* parent = new RyxBase;
        parent->addChild(new RyxBase);
        // Removing a child only unlinks it and does not delete it. Both objects therefore outlive
        // the engine separately, which makes the reported count 2.
        parent->removeChild(static_cast<RyxBase*>(parent->firstChild));
    }
    const std::string text = log();
    EXPECT_NE(text.find("Ryx::~Ryx(): Objects still allocated (memory leaks?): 2\r\n"), std::string::npos);
    EXPECT_NE(text.find("       0. RyxBase\t\t\t(uid=-1 --)\r\n"), std::string::npos);
}

TEST_F(EngineStartTest, MissingStaticKeyIsFatalAfterTheOthers) {
    writeStaticConfig("[Language]\r\nsingleLanguage=0\r\n[Edition]\r\nbHoliday=No\r\n"
                      "[Graphics]\r\nditherDepth=16\r\nhq2x=1\r\n");
    // Only languageMask is missing; the sections after it are complete, so the error can come from
    // no other key.
    const std::u16string text = fatalTextOf([this] { Ryx engine(window.get()); });
    // rfind with position 0 tests for a prefix: the text must begin with this sentence, and
    // whatever follows it is left open.
    EXPECT_EQ(text.rfind(u"Error: Key 'languageMask' could not be found in section 'Language'.", 0), 0u);
    // The start fails inside the constructor, and the global pointer must not be left on that
    // unfinished engine.
    EXPECT_EQ(ryx, nullptr) << "no engine is left behind";
}

TEST_F(EngineStartTest, MissingStaticFileIsFatal) {
    const std::u16string text = fatalTextOf([this] { Ryx engine(window.get()); });
    EXPECT_NE(text.find(u"FVL.cfg.static verification failed"), std::u16string::npos) << wideToUtf8(text);
}

TEST_F(EngineStartTest, AStaticConfigurationOverTheUserFileLimitIsFatalUnparsed) {
    // The file begins with a valid configuration and exceeds the limit by exactly that text's
    // length. Parsing it could succeed, so the failure must come from the size check.
    writeStaticConfig(COMPLETE_STATIC_CONFIG + std::string(MAX_USER_FILE_BYTES, '\0'));
    const std::u16string text = fatalTextOf([this] { Ryx engine(window.get()); });
    EXPECT_EQ(text.rfind(u"Error: The configuration file '" + utf8ToWide(program.file("FVL.cfg.static")) +
                             u"' is larger than 4194304 bytes; it cannot be right.",
                         0),
              0u)
        << wideToUtf8(text);
}

// Opening a link to itself fails as it does without permission, also for root.
TEST_F(EngineStartTest, AUserConfigurationThatCannotBeReadIsNeverSavedOver) {
    writeStaticConfig(COMPLETE_STATIC_CONFIG);
    std::filesystem::create_directories(home.dataFolder());
    // The relative target resolves within the link's own folder and so names the link itself. The
    // entry exists, yet each attempt to open it fails.
    std::filesystem::create_symlink("FVL.cfg", home.dataFolder() + "FVL.cfg");
    {
        Ryx engine(window.get());
        EXPECT_TRUE(engine.bDebugLocked);
    }
    // A save that replaced the file would have left a regular file here in place of the link.
    EXPECT_TRUE(std::filesystem::is_symlink(home.dataFolder() + "FVL.cfg"));
    const std::string text = log();
    const std::string line =
        "'" + home.dataFolder() + "FVL.cfg' exists but could not be read: running on the defaults";
    EXPECT_NE(text.find(line), std::string::npos);
    // The first and the last match are the same, so the message stands in the log exactly once,
    // even though both start and shutdown deal with this file.
    EXPECT_EQ(text.find(line), text.rfind(line)) << "said once";
}

}  // namespace
