/*
 * Runs the network wizard and the settings screen after it, frame by frame, in a test shell while
 * a loopback HTTP server answers the connection test. A test acts by setting bClicked on a button
 * and running a frame, then reads the screen's fields, the log text and the global configuration.
 * SetUp has to load the shell and point the web service at the local server before a screen is
 * pushed. Once a request is started, waitForTest keeps running frames until it is idle.
 */
#include "app/ContextManager.h"
#include "app/Global.h"
#include "input/RyxInput.h"
#include "io/LittleEndian.h"
#include "io/MD5Context.h"
#include "menus/Checkbox.h"
#include "menus/MenuButton.h"
#include "menus/MessageViewer.h"
#include "online/ContextNetConfig.h"
#include "online/ContextNetworkWizard1.h"
#include "online/CountryList.h"
#include "online/HttpRequest.h"
#include "online/NetTestReply.h"
#include "support/LoopbackHttpServer.h"
#include "support/OnlineTestSupport.h"
#include "support/ShellTestEngine.h"
#include "support/SignedReply.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using Reply = LoopbackHttpServer::Reply;

// Holds the game's UDP port while it lives (when nothing else does).
class HeldGamePort {
  public:
    HeldGamePort() {
        socketHandle = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(23006);
        bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~HeldGamePort() { close(socketHandle); }
    // A copy would close the same handle a second time, perhaps after its number had gone to
    // another file.
    HeldGamePort(const HeldGamePort&) = delete;
    HeldGamePort& operator=(const HeldGamePort&) = delete;

  private:
    int socketHandle = -1;
};

class NetworkWizardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shell.runLoader();
        // A failed ASSERT in SetUp also skips the test body, which would otherwise work on a shell
        // that has not loaded.
        ASSERT_TRUE(shell.isLoaded());
        global->contextManager = std::make_unique<ContextManager>();
        shell.graphics.config().setString(u"Online", u"webService", utf8ToWide(server.address()));
    }

    void waitForTest(ContextNetworkWizard1& wizard) {
        // Gives up after 1000 rounds of at least 5 ms, about five seconds, without failing the
        // test; the checks that follow have to notice. A null request ends the loop at once.
        for (int i = 0; i < 1000 && wizard.request && wizard.request->state.load() != HttpRequest::IDLE;
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            shell.frame();
        }
    }

    // Members are destroyed in reverse order, so the shell goes first, while the server it talks
    // to still exists.
    ScopedNoProxy noProxy;
    LoopbackHttpServer server;
    ShellTestEngine shell;
};

TEST_F(NetworkWizardTest, FullScreenIsLeftForTheTestAndComesBack) {
    // When another program holds the port already, it is just as busy.
    const HeldGamePort port;
    server.setDefaultReply(
        Reply::withStatus(200, signedReply("masterServer=10.0.0.1:5000\r\nmessage=Hello\r\n")));
    global->configuration.bFullScreen = true;
    global->configuration.bNetworkConfigured = false;
    auto* wizard = new ContextNetworkWizard1;
    global->contextManager->pushContext(wizard);
    shell.frame();
    EXPECT_TRUE(wizard->runOnDesktop);
    EXPECT_FALSE(wizard->desktopCheckbox->bHidden);
    // The first click leaves full screen and hides the checkbox. No request exists yet, and a
    // second click is needed to start the test.
    wizard->nextButton->bClicked = true;
    shell.frame();
    EXPECT_FALSE(global->configuration.bFullScreen);
    EXPECT_EQ(wizard->request, nullptr);
    EXPECT_TRUE(wizard->desktopCheckbox->bHidden);
    wizard->nextButton->bClicked = true;
    shell.frame();
    ASSERT_NE(wizard->request, nullptr);
    waitForTest(*wizard);
    ASSERT_TRUE(server.waitForRequests(1, 5000));
    EXPECT_EQ(server.requests().at(0).path, "/fvl/nettest.php");
    const std::string log = shell.graphics.logText();
    // The busy port is logged, yet the test goes on to the web service and reports success.
    EXPECT_NE(log.find("Could not open UDP port 23006"), std::string::npos);
    for (const char* line : {"> Starting...", "> Connection test was successful.", "> Hello", "> Done."}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    const auto settings = global->configuration.toBytes();
    // The first eight bytes of the stored socket address, at offset 3084: family 2, port 5000 as
    // 0x1388 and 10.0.0.1.
    const std::vector<uint8_t> address(settings.begin() + 3084, settings.begin() + 3092);
    EXPECT_EQ(address, (std::vector<uint8_t>{0x02, 0x00, 0x13, 0x88, 0x0a, 0x00, 0x00, 0x01}));
    EXPECT_FALSE(wizard->nextButton->bDisabled);
    wizard->nextButton->bClicked = true;
    shell.frame();
    shell.frame();
    EXPECT_TRUE(global->configuration.bFullScreen);
    auto* config = dynamic_cast<ContextNetConfig*>(global->contextManager->topScreen());
    ASSERT_NE(config, nullptr);
    // A successful test alone does not count as configured; the flag changes after Next on the
    // settings screen.
    EXPECT_FALSE(global->configuration.bNetworkConfigured);
    config->nextButton->bClicked = true;
    shell.frame();
    EXPECT_TRUE(global->configuration.bNetworkConfigured);
}

TEST_F(NetworkWizardTest, WindowedTheFirstNextStartsTheTestAndFailuresAreShown) {
    server.setDefaultReply(Reply::withStatus(500, "down"));
    global->configuration.bFullScreen = false;
    auto* wizard = new ContextNetworkWizard1;
    global->contextManager->pushContext(wizard);
    shell.frame();
    EXPECT_TRUE(wizard->desktopCheckbox->bHidden);
    EXPECT_TRUE(wizard->desktopCheckbox->bDisabled);
    wizard->nextButton->bClicked = true;
    shell.frame();
    ASSERT_NE(wizard->request, nullptr);
    waitForTest(*wizard);
    const std::string log = shell.graphics.logText();
    for (const char* line :
         {"> Failed with HTTP status code 500", "> Please check your internet connection and try again.",
          "> You can continue, but some network features will be unavailable."}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    // A failed test must not trap the player in the wizard, so Next can still be used.
    EXPECT_FALSE(wizard->nextButton->bDisabled);
    EXPECT_FALSE(global->configuration.bFullScreen);
}

TEST_F(NetworkWizardTest, WithoutAWebServiceTheTestSaysOnlyThatTheServicesAreOff) {
    shell.graphics.config().setString(u"Online", u"webService", u"");
    global->configuration.bFullScreen = false;
    auto* wizard = new ContextNetworkWizard1;
    global->contextManager->pushContext(wizard);
    shell.frame();
    wizard->nextButton->bClicked = true;
    shell.frame();
    waitForTest(*wizard);
    const std::deque<std::u16string>& lines = wizard->viewer->lines;
    ASSERT_GE(lines.size(), 2u);
    // Just the last two lines are compared, so texts the viewer already held do not matter. The
    // size check above keeps end() - 2 in range.
    const std::vector<std::u16string> shown(lines.end() - 2, lines.end());
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"Starting...", u"Online services are turned off."}));
    EXPECT_FALSE(wizard->nextButton->bDisabled);
    EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(NetworkWizardTest, CountryListWritesTheChosenCountry) {
    global->configuration.countryIndex = 0;
    auto* config = new ContextNetConfig;
    global->contextManager->pushContext(config);
    shell.frame();
    CountryList* list = config->countryList;
    list->bClicked = true;
    shell.frame();
    EXPECT_FALSE(list->bClicked);
    // The code is two characters with no terminator, so the length has to be given.
    EXPECT_EQ(std::string(global->configuration.countryCode.data(), 2), "--");
    EXPECT_FLOAT_EQ(global->configuration.countryDirection.z, -1.0f);
    RyxInput& input = shell.input();
    const V3 over = list->position;
    input.pointer = config->toPointerCoordinates(over);
    shell.frame();
    for (const char16_t typed : {u'N', u'n'}) {
        input.typedCharacter = typed;
        shell.advance();
        // Set a second time because the step before may have used the character up, and
        // tickWrapper must find it.
        input.typedCharacter = typed;
        config->tickWrapper(0, ShellTestEngine::FRAME_STEP);
    }
    EXPECT_EQ(global->configuration.countryIndex, 154);
    EXPECT_EQ(std::string(global->configuration.countryCode.data(), 2), "NA");
}

} // namespace
