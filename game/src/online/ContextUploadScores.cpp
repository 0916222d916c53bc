#include "online/ContextUploadScores.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "language/StringIds.h"
#include "menus/MenuButton.h"
#include "menus/MenuCloseButton.h"
#include "menus/MessageViewer.h"
#include "online/HttpRequest.h"
#include "online/OnlineRequests.h"
#include "online/OnlineScreen.h"
#include "online/ReplyText.h"
#include "online/ScoreUploadData.h"
#include "util/StringUtils.h"

ContextUploadScores::ContextUploadScores() {
    setUpOnlineScreen(*this, StringId::UPLOADSCORES);
    viewer = addMessageViewer(*this);
    viewer->addMessage(languageText(StringId::UPLOADTEXT1));
    viewer->addMessage(languageText(StringId::UPLOADTEXT2));
    viewer->addMessage(languageText(StringId::UPLOADTEXT3));
    if (!ryx->bDebugLocked) {
        viewer->addMessage(formatString(u"Debug: sizeof(ScoreUploadData)=%d, mod8=%d",
                                        static_cast<int>(ScoreUploadData::SIZE),
                                        static_cast<int>(ScoreUploadData::SIZE % 8)));
    }
    auto* cancel = new MenuCloseButton(V3(CLOSE_BUTTON_INSET - cornerX, -cornerY, 0.0f),
                                       languageText(StringId::CANCEL), u"");
    cancel->setWidth(CORNER_BUTTON_WIDTH);
    addItem(cancel);
    nextButton =
        new MenuButton(V3(cornerX - CLOSE_BUTTON_INSET, -cornerY, 0.0f), languageText(StringId::NEXT), u"");
    nextButton->setWidth(CORNER_BUTTON_WIDTH);
    addItem(nextButton);
}

void ContextUploadScores::tickContents(double time, double dt) {
    ContextMenu::tickContents(time, dt);
    showResult(takeRequestResult(request));
    if (nextButton->bClicked) {
        nextButton->bClicked = false;
        if (request) {
            bFinished = true;
        } else {
            startUpload();
        }
    }
}

void ContextUploadScores::showResult(int state) {
    if (state == HttpRequest::FAILED) {
        viewer->addMessage(request->statusText);
        viewer->addMessage(languageText(StringId::CHECKCONNECTION));
        viewer->addMessage(languageText(StringId::FAILED));
    } else if (state == HttpRequest::DONE) {
        viewer->addMessage(languageText(StringId::CONNECTED));
        for (const std::u16string& line :
             replyLines(request->response.data, static_cast<size_t>(request->response.size))) {
            viewer->addMessage(line);
        }
        viewer->addMessage(languageText(StringId::DONEDOT));
        nextButton->caption = languageText(StringId::FINISH);
        nextButton->bDisabled = false;
    }
}

void ContextUploadScores::startUpload() {
    nextButton->bDisabled = true;
    viewer->addMessage(languageText(StringId::STARTINGDOTS));
    request = makeScoreUploadRequest(webServiceHost(), global->configuration);
    request->start();
}
