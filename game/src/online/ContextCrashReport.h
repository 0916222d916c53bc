#pragma once
#include "menus/ContextMenu.h"

#include <memory>
#include <string>

class HttpRequest;
class MenuButton;
class MessageViewer;

// Offered at the start when an earlier run left crash files: sends them to the web service on Next and
// shows the reply. The files are deleted after a successful upload, or when the player cancels before
// any upload with the network set up; a failed or abandoned upload keeps them for the next start. While
// the network is not set up, the network wizard comes first.
class ContextCrashReport : public ContextMenu {
  public:
    ContextCrashReport();
    ~ContextCrashReport() override;
    void onActivate(bool bFirst) override;
    void tickContents(double time, double dt) override;

    MessageViewer* viewer = nullptr;
    std::shared_ptr<HttpRequest> request;
    MenuButton* nextButton = nullptr;
    // Null when the network was set up when the screen was made.
    MenuButton* wizardButton = nullptr;
    MenuButton* cancelButton = nullptr;
    // The folder the crash files are read from and deleted in ("…/").
    std::u16string folder;

  private:
    void showResult(int state);
    void startUpload();
    bool shouldDeleteFiles() const;

    bool bUploaded = false;
    bool bCancelled = false;
};
