/*
 * Holds the building blocks that the online screens share: layout of the title, bottom buttons and
 * message list, and the polling and display of a request. A screen sets itself up, adds its
 * buttons and viewer, and then asks takeRequestResult for a result each frame. A final state is
 * handed out once and then goes to showUploadResult, which fills the viewer and changes the Next
 * button on success.
 */
#include "online/OnlineScreen.h"

#include "app/ContextTitlePicture.h"
#include "app/Global.h"
#include "core/Ryx.h"
#include "language/Language.h"
#include "language/StringIds.h"
#include "menus/ContextMenu.h"
#include "menus/MenuButton.h"
#include "menus/MenuCloseButton.h"
#include "menus/MessageViewer.h"
#include "online/HttpRequest.h"
#include "online/ReplyText.h"
#include "online/WebServiceAddress.h"
#include "text/FontQuad.h"
#include "text/TextLabel.h"

namespace {

constexpr uint32_t TITLE_COLOUR = 0xFFFFFFFFu;

// The side slots mirror each other about the centre: with a cornerX of 400 they lie at x -320 and
// 320. RIGHT leaves the switch for the last return, so every path gives a position.
V3 bottomPosition(const ContextMenu& screen, BottomSlot slot) {
    switch (slot) {
    case BottomSlot::LEFT:
        return V3(CLOSE_BUTTON_INSET - screen.cornerX, -screen.cornerY, 0.0f);
    case BottomSlot::MIDDLE:
        return V3(0.0f, -screen.cornerY, 0.0f);
    case BottomSlot::RIGHT:
        break;
    }
    return V3(screen.cornerX - CLOSE_BUTTON_INSET, -screen.cornerY, 0.0f);
}

MenuButton* addCornerWidthButton(ContextMenu& screen, MenuButton* button) {
    button->setWidth(CORNER_BUTTON_WIDTH);
    screen.addItem(button);
    return button;
}

} // namespace

std::u16string languageText(int id) {
    return ryx->pLanguage->getText(id);
}

void setUpOnlineScreen(ContextMenu& screen, int titleId) {
    screen.bDeleteWhenFinished = true;
    // A borrowed pointer: the picture stays owned by global and has to outlive its use here.
    screen.pPreHook = global->titlePicture.get();
    auto* title = new TextLabel(0.0f, static_cast<float>(screen.cornerY), 0.0f, languageText(titleId),
                                global->fontLarge, UColor(TITLE_COLOUR));
    title->bDeleteWhenDone = false;
    screen.addChild(title);
}

MenuButton* addBottomButton(ContextMenu& screen, BottomSlot slot, int captionId) {
    return addCornerWidthButton(screen,
                                new MenuButton(bottomPosition(screen, slot), languageText(captionId), u""));
}

MenuButton* addBottomCloseButton(ContextMenu& screen, BottomSlot slot, int captionId) {
    return addCornerWidthButton(
        screen, new MenuCloseButton(bottomPosition(screen, slot), languageText(captionId), u""));
}

MenuButton* addCancelAndNext(ContextMenu& screen) {
    addBottomCloseButton(screen, BottomSlot::LEFT, StringId::CANCEL);
    return addBottomButton(screen, BottomSlot::RIGHT, StringId::NEXT);
}

MessageViewer* addMessageViewer(ContextMenu& screen) {
    auto* viewer = new MessageViewer;
    // Uses the viewer's own line spacing, so the viewer must exist first. A spacing of 20 gives a
    // y of -90, half the height of nine lines.
    viewer->position = V3(0.0f, -viewer->lineSpacing * VIEWER_LINES_ABOVE_CENTRE, 0.0f);
    screen.addChild(viewer);
    return viewer;
}

int takeRequestResult(const std::shared_ptr<HttpRequest>& request) {
    if (!request) {
        return HttpRequest::IDLE;
    }
    // The worker writes the state last, so once 2 or 3 is seen here the status text and reply are
    // complete.
    const int32_t state = request->state.load(std::memory_order_acquire);
    if (state != HttpRequest::FAILED && state != HttpRequest::DONE) {
        return HttpRequest::IDLE;
    }
    // Makes the next call return 0. Load and store are separate steps, so only one thread may poll
    // a given request.
    request->state.store(HttpRequest::IDLE, std::memory_order_release);
    return state;
}

bool isOnlineOff(const HttpRequest& request) {
    return request.host.empty();
}

bool showUploadResult(int state, const HttpRequest& request, MessageViewer& viewer, MenuButton& nextButton) {
    // A failure leaves the Next button as it was, and a state other than 2 or 3 changes nothing
    // and returns false.
    if (state == HttpRequest::FAILED) {
        viewer.addMessage(request.statusText);
        if (!isOnlineOff(request)) {
            viewer.addMessage(languageText(StringId::CHECKCONNECTION));
            viewer.addMessage(languageText(StringId::FAILED));
        }
    } else if (state == HttpRequest::DONE) {
        viewer.addMessage(languageText(StringId::CONNECTED));
        for (const std::u16string& line :
             replyLines(request.response.data, static_cast<size_t>(request.response.size))) {
            viewer.addMessage(line);
        }
        viewer.addMessage(languageText(StringId::DONEDOT));
        nextButton.caption = languageText(StringId::FINISH);
        nextButton.bDisabled = false;
    }
    return state == HttpRequest::DONE;
}

std::u16string webServiceHost() {
    // Looked up on each call, so a changed configuration counts for the next request made.
    return WebServiceAddress::get();
}
