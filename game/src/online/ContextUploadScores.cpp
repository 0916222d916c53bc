/*
 * Sends the local score table once per screen and shows how it went. The first Next creates and
 * starts the request; ticks then poll it and pass its outcome, with the viewer and the button, to
 * the upload display helper. As soon as a request exists, whatever its result, Next closes the
 * screen, so another try needs a new screen.
 */
#include "online/ContextUploadScores.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "language/StringIds.h"
#include "menus/MenuButton.h"
#include "menus/MessageViewer.h"
#include "online/HttpRequest.h"
#include "online/OnlineRequests.h"
#include "online/OnlineScreen.h"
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
    nextButton = addCancelAndNext(*this);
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
    // This test also guards the dereference below: the request is null until the upload starts.
    if (state != HttpRequest::IDLE) {
        showUploadResult(state, *request, *viewer, *nextButton);
    }
}

void ContextUploadScores::startUpload() {
    // Disabled first, because a click while the request runs would take the closing branch in
    // tickContents.
    nextButton->bDisabled = true;
    viewer->addMessage(languageText(StringId::STARTINGDOTS));
    request = makeScoreUploadRequest(webServiceHost(), global->configuration);
    request->start();
}
