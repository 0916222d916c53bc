#pragma once
#include "menus/ContextMenu.h"

#include <memory>

class HttpRequest;
class MenuButton;
class MessageViewer;

// Sends the local high-score table, signed, to the web service and shows the reply.
class ContextUploadScores : public ContextMenu {
  public:
    ContextUploadScores();
    void tickContents(double time, double dt) override;

    MessageViewer* viewer = nullptr;
    std::shared_ptr<HttpRequest> request;
    MenuButton* nextButton = nullptr;

  private:
    void showResult(int state);
    void startUpload();
};
