/*
 * Runs the crash report screen against a web server on the local machine and a temporary folder of
 * crash files. A test writes the files it needs, pushes the screen, then clicks by setting a
 * button's flag or by a simulated tap, and runs frames until the screen has reacted. What counts
 * afterwards is which parts the server received, what the log says, whether the screen is still on
 * the stack and which files are left.
 */
#include "app/ContextManager.h"
#include "app/Global.h"
#include "core/GameInfo.h"
#include "menus/MenuButton.h"
#include "menus/MessageViewer.h"
#include "online/ContextCrashReport.h"
#include "online/ContextNetworkWizard1.h"
#include "online/HttpRequest.h"
#include "support/LoopbackHttpServer.h"
#include "support/OnlineTestSupport.h"
#include "support/ShellTestEngine.h"
#include "support/TestSupport.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Reply = LoopbackHttpServer::Reply;

class CrashReportScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shell.runLoader();
        ASSERT_TRUE(shell.isLoaded());
        global->contextManager = std::make_unique<ContextManager>();
        // The server's address has to be in the configuration before a screen starts an upload, as
        // it is the address the request goes to.
        shell.graphics.config().setString(u"Online", u"webService", utf8ToWide(server.address()));
        server.setDefaultReply(Reply::withStatus(200, "Thank you"));
    }

    std::string crashFile(const std::u16string& name) const { return folder.path + "/" + wideToUtf8(name); }
    void writeCrashFile(const std::u16string& name, size_t size) {
        std::ofstream(crashFile(name), std::ios::binary) << std::string(size, 'c');
    }
    bool exists(const std::u16string& name) const { return std::filesystem::exists(crashFile(name)); }

    ContextCrashReport* push(bool bNetworkSetUp) {
        // Set before the screen is built, because the constructor decides from it whether there is
        // a wizard button at all.
        global->configuration.bNetworkConfigured = bNetworkSetUp;
        auto* screen = new ContextCrashReport;
        // Points the screen at the temporary folder before its first frame. The trailing slash is
        // needed because the file names are appended to it directly.
        screen->folder = utf8ToWide(folder.path + "/");
        global->contextManager->pushContext(screen);
        shell.frame();
        return screen;
    }

    // Frames until the upload has ended (the screen has shown its result).
    void waitForUpload(ContextCrashReport& screen) {
        // Waits for IDLE rather than for the end of the transfer, so the screen has dealt with the
        // result too. Frames must keep running meanwhile, since the screen only moves on in them.
        // After 1000 rounds of at least 5 ms it gives up silently and leaves the failure to the
        // caller's checks.
        for (int i = 0; i < 1000 && screen.request && screen.request->state.load() != HttpRequest::IDLE;
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            shell.frame();
        }
        shell.frame();
    }

    // A tap on the button through the input system, as a click of the player's.
    void tapOn(ContextCrashReport& screen, MenuButton& button) {
        shell.input().pointer = screen.toPointerCoordinates(button.position);
        // A frame between moving and tapping lets the shell see the pointer on the button before
        // the tap arrives.
        shell.frame();
        shell.input().simulateTap();
        for (int i = 0; i < 4; ++i) {
            shell.frame();
        }
    }

    bool screenOnStack(ContextCrashReport* screen) const {
        for (BasicLink* child = global->contextManager->firstChild; child; child = child->next) {
            // The address is only compared, never followed, so this may be asked about a screen
            // that has already been removed.
            if (child == screen) {
                return true;
            }
        }
        return false;
    }

    ScopedNoProxy noProxy;
    LoopbackHttpServer server;
    TemporaryFolder folder;
    ShellTestEngine shell;
};

TEST_F(CrashReportScreenTest, WizardComesFirstUntilTheNetworkIsSetUp) {
    writeCrashFile(getCrashLogName(), 10);
    ContextCrashReport* screen = push(false);
    ASSERT_NE(screen->wizardButton, nullptr);
    EXPECT_TRUE(screen->nextButton->bDisabled);
    EXPECT_FALSE(screen->wizardButton->bDisabled);
    screen->wizardButton->bClicked = true;
    shell.frame();
    shell.frame();
    auto* wizard = dynamic_cast<ContextNetworkWizard1*>(global->contextManager->topScreen());
    ASSERT_NE(wizard, nullptr);
    global->configuration.bNetworkConfigured = true;
    // Ending the wizard with the network now set up must swap the two buttons: next becomes usable
    // and the wizard button is disabled, though it stays on the screen.
    wizard->bFinished = true;
    shell.frame();
    shell.frame();
    EXPECT_FALSE(screen->nextButton->bDisabled);
    EXPECT_TRUE(screen->wizardButton->bDisabled);

    ContextCrashReport* setUp = push(true);
    EXPECT_EQ(setUp->wizardButton, nullptr);
    EXPECT_FALSE(setUp->nextButton->bDisabled);
}

TEST_F(CrashReportScreenTest, UploadsTheMinidumpByItsNameAndDeletesTheFilesAfterwards) {
    writeCrashFile(getCrashMiniDumpName(), 1234567);
    // An empty file still has to be sent as a part of its own, and it adds nothing to the byte
    // count in the log.
    writeCrashFile(getCrashScreenshotName(), 0);
    ContextCrashReport* screen = push(true);
    screen->nextButton->bClicked = true;
    shell.frame();
    EXPECT_TRUE(screen->nextButton->bDisabled);
    waitForUpload(*screen);
    ASSERT_TRUE(server.waitForRequests(1, 5000));
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.path, "/fvl/crashreport.php");
    const auto parts = request.parts();
    // Four standard fields come first, at 0 to 3, so the two files are parts 4 and 5.
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[4].name, "crashMiniDump");
    EXPECT_EQ(parts[4].fileName, "crash.FVL.mdmp");
    EXPECT_EQ(parts[4].content.size(), 1234567u);
    EXPECT_EQ(parts[5].name, "crashScreenshot");
    EXPECT_EQ(parts[5].fileName, "crash.FVL.jpg");
    const std::string log = shell.graphics.logText();
    for (const char* line : {"> Uploading error data (1,234,567 bytes).", "> Please wait...", "> Connected.",
                             "> Thank you", "> Done."}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    EXPECT_FALSE(screen->nextButton->bDisabled);
    // A successful upload alone deletes nothing. The files go only when the second click on the
    // same button closes the screen.
    EXPECT_TRUE(exists(getCrashMiniDumpName()));
    screen->nextButton->bClicked = true;
    shell.frame();
    shell.frame();
    EXPECT_FALSE(screenOnStack(screen));
    EXPECT_FALSE(exists(getCrashMiniDumpName()));
    EXPECT_FALSE(exists(getCrashScreenshotName()));
}

TEST_F(CrashReportScreenTest, CrashFilesStayUnlessSentOrDismissedWithTheNetworkSetUp) {
    struct Case {
        const char* name;
        bool bSetUp;
        bool bUpload;
        Reply reply;
        bool bKept;
    };
    const Case cases[] = {
        {"cancel, set up", true, false, Reply::withStatus(200), false},
        {"cancel, not set up", false, false, Reply::withStatus(200), true},
        {"failed upload, then cancel", true, true, Reply::withStatus(500, "no"), true},
    };
    for (const Case& c : cases) {
        // Written anew for each case, because the first case deletes both files and the later ones
        // must not depend on what was left behind.
        writeCrashFile(getCrashLogName(), 100);
        writeCrashFile(getCrashNetTrafficName(), 10);
        server.setDefaultReply(c.reply);
        ContextCrashReport* screen = push(c.bSetUp);
        if (c.bUpload) {
            screen->nextButton->bClicked = true;
            shell.frame();
            waitForUpload(*screen);
            // After a failed upload the next button stays disabled, so cancel is the way out, and
            // it must keep the unsent files.
            EXPECT_TRUE(screen->nextButton->bDisabled) << c.name;
        }
        tapOn(*screen, *screen->cancelButton);
        EXPECT_FALSE(screenOnStack(screen)) << c.name;
        EXPECT_EQ(exists(getCrashLogName()), c.bKept) << c.name;
        EXPECT_EQ(exists(getCrashNetTrafficName()), c.bKept) << c.name;
    }
}

TEST_F(CrashReportScreenTest, EscapeDoesNotCloseTheScreen) {
    ContextCrashReport* screen = push(true);
    shell.press(1);
    // Press and release get a frame each, so a reaction to either of them would show.
    shell.frame();
    shell.release(1);
    shell.frame();
    EXPECT_TRUE(screenOnStack(screen));
}

TEST_F(CrashReportScreenTest, UnreadableCrashFileIsSkippedAndLogged) {
    // A directory under the log's name exists but cannot be read as a file. It must not stop the
    // upload: the minidump moves up to part 4, right behind the four standard fields.
    std::filesystem::create_directory(crashFile(getCrashLogName()));
    writeCrashFile(getCrashMiniDumpName(), 5);
    ContextCrashReport* screen = push(true);
    screen->nextButton->bClicked = true;
    shell.frame();
    waitForUpload(*screen);
    ASSERT_TRUE(server.waitForRequests(1, 5000));
    const auto parts = server.requests().at(0).parts();
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[4].name, "crashMiniDump");
    EXPECT_NE(shell.graphics.logText().find("is not a regular file"), std::string::npos);
}

} // namespace
