/*
 * Guides the player through sending the crash report files. The constructor sets up texts and
 * buttons, tickContents polls the buttons and the running request, and the destructor deletes the
 * files if the outcome allows it. The request is null until NEXT starts the upload, so the same
 * button first sends and later closes the screen. Without a configured network a further button
 * opens the wizard, and onActivate sets which buttons can be used.
 */
#include "online/ContextCrashReport.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "app/NumberFormat.h"
#include "core/GameInfo.h"
#include "core/Ryx.h"
#include "io/FileManager.h"
#include "language/StringIds.h"
#include "menus/MenuButton.h"
#include "menus/MessageViewer.h"
#include "online/ContextNetworkWizard1.h"
#include "online/CrashReportFiles.h"
#include "online/HttpRequest.h"
#include "online/OnlineRequests.h"
#include "online/OnlineScreen.h"
#include "util/StringUtils.h"

ContextCrashReport::ContextCrashReport() : folder(getGameUserFolder()) {
    setUpOnlineScreen(*this, StringId::ERRORREPORTTITLE);
    bEscapeFinishes = false;
    viewer = addMessageViewer(*this);
    viewer->addMessage(languageText(StringId::ERRORREPORTINTRO1));
    viewer->addMessage(languageText(StringId::ERRORREPORTINTRO2));
    viewer->addMessage(languageText(StringId::ERRORREPORTINTRO3));
    cancelButton = addBottomCloseButton(*this, BottomSlot::LEFT, StringId::CANCEL);
    nextButton = addBottomButton(*this, BottomSlot::RIGHT, StringId::NEXT);
    // The wizard button is made only in this case, which is why the other methods test its pointer
    // before use.
    if (!global->configuration.bNetworkConfigured) {
        viewer->addMessage(u"");
        viewer->addMessage(languageText(StringId::ERRORREPORTWIZARD1));
        viewer->addMessage(languageText(StringId::ERRORREPORTWIZARD2));
        wizardButton = addBottomButton(*this, BottomSlot::MIDDLE, StringId::NETWORKWIZARDDOTS);
    }
}

ContextCrashReport::~ContextCrashReport() {
    // Deciding in the destructor applies the same rule however the screen is closed.
    if (shouldDeleteFiles()) {
        CrashReportFiles::deleteAll(folder);
    }
}

// Only a finished upload, or a cancel before any upload once the network is set up, lets the files go.
bool ContextCrashReport::shouldDeleteFiles() const {
    if (bUploaded) {
        return true;
    }
    // A cancel after the upload has started keeps the files unless it succeeded, and so does a
    // cancel while the network is not yet configured, so the report can still be sent later.
    return bCancelled && !request && global && global->configuration.bNetworkConfigured;
}

void ContextCrashReport::onActivate(bool bFirst) {
    ContextMenu::onActivate(bFirst);
    const bool bSetUp = global->configuration.bNetworkConfigured;
    // NEXT needs a configured network and is off while a request exists that has not succeeded.
    nextButton->bDisabled = !bSetUp || (request && !bUploaded);
    if (wizardButton) {
        wizardButton->bDisabled = bSetUp;
    }
}

void ContextCrashReport::tickContents(double time, double dt) {
    ContextMenu::tickContents(time, dt);
    if (cancelButton->bClicked) {
        cancelButton->bClicked = false;
        // Only noted here; shouldDeleteFiles reads it when the screen is destroyed.
        bCancelled = true;
    }
    // Taken before NEXT is handled, so an upload that finishes in this tick already counts when a
    // click in the same tick closes the screen.
    showResult(takeRequestResult(request));
    if (wizardButton && wizardButton->bClicked) {
        wizardButton->bClicked = false;
        global->contextManager->pushContext(new ContextNetworkWizard1);
    }
    if (nextButton->bClicked) {
        nextButton->bClicked = false;
        if (request) {
            bFinished = true;
        } else {
            startUpload();
        }
    }
}

void ContextCrashReport::showResult(int state) {
    // The IDLE test comes first so that the request is dereferenced only when there is a result to
    // show.
    if (state != HttpRequest::IDLE && showUploadResult(state, *request, *viewer, *nextButton)) {
        bUploaded = true;
    }
}

void ContextCrashReport::startUpload() {
    // Turned off at once, so that NEXT is not offered while the upload runs.
    nextButton->bDisabled = true;
    request = HttpRequest::create(webServiceHost(), CRASH_REPORT_PATH);
    request->addStandardFields();
    // This switch sits on the shared file manager, so it is on only while the report files are
    // added and must be reset before anything else uses the manager.
    ryx->pFileManager->bDiskOnly = true;
    const CrashReportFiles::Added added = CrashReportFiles::addTo(*request, folder);
    ryx->pFileManager->bDiskOnly = false;
    if (!ryx->bDebugLocked) {
        for (const std::u16string& part : added.partNames) {
            viewer->addMessage(u"DEBUG: Adding " + part);
        }
    }
    viewer->addMessage(formatString(languageText(StringId::ERRORREPORTUPLOADING),
                                    formatThousands(static_cast<int>(added.totalBytes))));
    viewer->addMessage(languageText(StringId::ERRORREPORTPLEASEWAIT));
    // Started last, when the standard fields and the files are already in the request and the size
    // has been shown.
    request->start();
}
