#pragma once
#include "menus/ContextMenu.h"

#include <ryx/platform/Winsock.h>

#include <cstdint>
#include <memory>

class Checkbox;
class HttpRequest;
class MenuButton;
class MessageViewer;

// The network wizard's first screen: tests the connection to the web service (opening and closing the
// game's UDP port first, so that a firewall asks while the player watches), shows the outcome and the
// service's message, takes the master-server address from a signed reply, then leads on to the
// country. Full screen can be left for the test; it comes back when the screen goes.
class ContextNetworkWizard1 : public ContextMenu {
  public:
    ContextNetworkWizard1();
    ~ContextNetworkWizard1() override;
    void tickContents(double time, double dt) override;

    MessageViewer* viewer = nullptr;
    std::shared_ptr<HttpRequest> request;
    MenuButton* nextButton = nullptr;
    MenuButton* helpButton = nullptr;
    Checkbox* desktopCheckbox = nullptr;
    bool savedFullScreen = false;
    bool runOnDesktop = false;

  private:
    void showResult(int state);
    void handleReply();
    void onNext();
    void startTest();
    static platform::SocketHandle openGamePort();
    void restoreFullScreen();
};
