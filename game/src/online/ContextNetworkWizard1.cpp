/*
 * Runs a connection test in stages driven by the Next button, with the request pointer recording
 * how far the screen has come. While it is null, Next prepares and starts the test; once it is
 * set, Next leads to the country screen. Each tick first collects a finished request's result and
 * writes it to the viewer, then handles clicks. The display mode may be changed for the test, so
 * the value found at construction is kept and put back on leaving.
 */
#include "online/ContextNetworkWizard1.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "language/StringIds.h"
#include "menus/Checkbox.h"
#include "menus/ContextHelp.h"
#include "menus/MenuButton.h"
#include "menus/MessageViewer.h"
#include "net/NetAddress.h"
#include "online/ContextNetConfig.h"
#include "online/HttpRequest.h"
#include "online/NetTestReply.h"
#include "online/OnlineRequests.h"
#include "online/OnlineScreen.h"
#include "records/GameConfiguration.h"
#include "util/StringUtils.h"

#include <ryx/platform/Winsock.h>

#include <algorithm>

namespace {

constexpr const char16_t* REPLY_LOG_FUNCTION = u"ContextNetworkWizard1::tickContents";

void setMasterServer(GameConfiguration& configuration, const NetAddress& address) {
    // The copy takes its length from the source alone, so the configuration's array must hold at
    // least as many bytes as a socket address.
    const platform::SocketAddress socket = address.getSockAddr();
    std::copy(socket.bytes.begin(), socket.bytes.end(), configuration.masterServerAddress.begin());
}

} // namespace

ContextNetworkWizard1::ContextNetworkWizard1()
    : savedFullScreen(global->configuration.bFullScreen),
      runOnDesktop(!global->configuration.bNetworkConfigured) {
    setUpOnlineScreen(*this, StringId::NETWORKWIZARD);
    viewer = addMessageViewer(*this);
    viewer->addMessage(languageText(StringId::NETTESTINTRO1));
    viewer->addMessage(u"");
    viewer->addMessage(languageText(StringId::NETTESTINTRO2));
    viewer->addMessage(languageText(StringId::NETTESTINTRO3));
    viewer->addMessage(languageText(StringId::NETTESTINTRO4));
    nextButton = addCancelAndNext(*this);
    helpButton = addBottomButton(*this, BottomSlot::MIDDLE, StringId::HELP);
    desktopCheckbox =
        new Checkbox(V3(cornerX - CLOSE_BUTTON_INSET, rowHeight - cornerY, 0.0f), &runOnDesktop,
                     languageText(StringId::RUNTESTONDESKTOP), languageText(StringId::RUNTESTONDESKTOPHINT));
    addItem(desktopCheckbox);
    if (!global->configuration.bFullScreen) {
        desktopCheckbox->bDisabled = true;
        desktopCheckbox->bHidden = true;
    }
}

ContextNetworkWizard1::~ContextNetworkWizard1() {
    restoreFullScreen();
}

void ContextNetworkWizard1::restoreFullScreen() {
    // Both onNext and the destructor come here. After the first restore the two values are equal,
    // so the second call returns without applying the configuration again. The null test lets a
    // screen be destroyed when there is no global object.
    if (!global || global->configuration.bFullScreen == savedFullScreen) {
        return;
    }
    global->configuration.bFullScreen = savedFullScreen;
    global->applyConfiguration(-1, -1);
}

void ContextNetworkWizard1::tickContents(double time, double dt) {
    ContextMenu::tickContents(time, dt);
    // A result is shown before the click is looked at, because showing it is what enables Next
    // again after a test.
    showResult(takeRequestResult(request));
    if (nextButton->bClicked) {
        nextButton->bClicked = false;
        onNext();
    }
    if (helpButton->bClicked) {
        helpButton->bClicked = false;
        global->contextManager->pushContext(new ContextHelp);
    }
}

void ContextNetworkWizard1::showResult(int state) {
    if (state == HttpRequest::FAILED) {
        viewer->addMessage(request->statusText);
        // With online play switched off, the status text says enough; advice about checking the
        // connection would mislead.
        if (!isOnlineOff(*request)) {
            viewer->addMessage(languageText(StringId::CHECKCONNECTION));
            viewer->addMessage(languageText(StringId::NETTESTFAIL1));
        }
    } else if (state == HttpRequest::DONE) {
        viewer->addMessage(languageText(StringId::NETTESTSUCCESS));
        handleReply();
        viewer->addMessage(languageText(StringId::DONEDOT));
    }
    // Success and failure both enable Next, so a failed test does not block the way to the country
    // screen.
    if (state != HttpRequest::IDLE) {
        nextButton->bDisabled = false;
    }
}

void ContextNetworkWizard1::handleReply() {
    const NetTestReply reply(request->response.data, static_cast<size_t>(request->response.size));
    for (const std::u16string& line : reply.logLines) {
        RYX_LOG_AS(REPLY_LOG_FUNCTION, u"%s", line);
    }
    // Without an address in the reply, the default that onNext stored before the test stays in
    // force.
    if (reply.masterServer) {
        setMasterServer(global->configuration, *reply.masterServer);
    }
    for (const std::u16string& line : reply.linesToShow) {
        viewer->addMessage(line);
    }
}

// The number of clicks depends on the display mode. From full screen with the desktop option
// ticked, the first click switches to a window, the second starts the test and the third, after
// the result, moves on. From a window, the first click starts the test and the second moves on.
void ContextNetworkWizard1::onNext() {
    if (request) {
        bFinished = true;
        // Full screen comes back before the next screen is pushed, rather than whenever this one
        // is destroyed.
        restoreFullScreen();
        global->contextManager->pushContext(new ContextNetConfig);
        return;
    }
    desktopCheckbox->bDisabled = true;
    desktopCheckbox->bHidden = true;
    // Resetting before the test means that a failed test, or a reply without an address, leaves
    // the default and not an address from an earlier test.
    global->configuration.masterServerAddress = GameConfiguration::DEFAULT_MASTER_SERVER_ADDRESS;
    if (runOnDesktop && global->configuration.bFullScreen) {
        global->configuration.bFullScreen = false;
        global->applyConfiguration(-1, -1);
        // Returning without a request leaves this stage open: bFullScreen is now false, so the
        // next click falls through to startTest.
        return;
    }
    startTest();
}

void ContextNetworkWizard1::startTest() {
    // Next stays disabled until a result arrives; otherwise a click during the test would find the
    // request set and skip to the country screen.
    nextButton->bDisabled = true;
    viewer->addMessage(languageText(StringId::STARTINGDOTS));
    // The port is opened before the request starts and closed right after, since start() does not
    // wait for the reply. An invalid handle only means that there is nothing to close.
    const platform::SocketHandle gamePort = openGamePort();
    request = makeNetTestRequest(webServiceHost());
    request->start();
    if (gamePort != platform::INVALID_SOCKET_HANDLE) {
        platform::closeSocket(gamePort);
    }
}

// A port already in use is no reason to stop: the test itself goes over HTTP.
platform::SocketHandle ContextNetworkWizard1::openGamePort() {
    platform::SocketHandle socket = platform::INVALID_SOCKET_HANDLE;
    int error = platform::openUdpSocket(socket);
    // A bind is tried only on an opened socket; either step's error ends up in the same variable
    // for the log line below.
    if (error == 0) {
        error = platform::bindSocket(socket, NetAddress().getSockAddr());
    }
    if (error == 0) {
        return socket;
    }
    const char16_t* name = platform::wsaErrorName(error);
    RYX_LOG(u"Could not open UDP port %d (%s); going on.", static_cast<int>(NetAddress::DEFAULT_PORT),
            name ? std::u16string(name) : formatString(u"%d", error));
    // When the bind failed, the socket is already open and would leak if it were not closed here.
    if (socket != platform::INVALID_SOCKET_HANDLE) {
        platform::closeSocket(socket);
    }
    return platform::INVALID_SOCKET_HANDLE;
}
