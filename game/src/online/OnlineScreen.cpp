#include "online/OnlineScreen.h"

#include "app/ContextTitlePicture.h"
#include "app/Global.h"
#include "core/Ryx.h"
#include "language/Language.h"
#include "menus/ContextMenu.h"
#include "menus/MessageViewer.h"
#include "online/HttpRequest.h"
#include "online/WebServiceAddress.h"
#include "text/FontQuad.h"
#include "text/TextLabel.h"

namespace {

constexpr uint32_t TITLE_COLOUR = 0xFFFFFFFFu;

} // namespace

std::u16string languageText(int id) {
    return ryx->pLanguage->getText(id);
}

void setUpOnlineScreen(ContextMenu& screen, int titleId) {
    screen.bDeleteWhenFinished = true;
    screen.pPreHook = global->titlePicture.get();
    auto* title = new TextLabel(0.0f, static_cast<float>(screen.cornerY), 0.0f, languageText(titleId),
                                global->fontLarge, UColor(TITLE_COLOUR));
    title->bDeleteWhenDone = false;
    screen.addChild(title);
}

MessageViewer* addMessageViewer(ContextMenu& screen) {
    auto* viewer = new MessageViewer;
    viewer->position = V3(0.0f, -viewer->lineSpacing * VIEWER_LINES_ABOVE_CENTRE, 0.0f);
    screen.addChild(viewer);
    return viewer;
}

int takeRequestResult(const std::shared_ptr<HttpRequest>& request) {
    if (!request) {
        return HttpRequest::IDLE;
    }
    const int32_t state = request->state.load(std::memory_order_acquire);
    if (state != HttpRequest::FAILED && state != HttpRequest::DONE) {
        return HttpRequest::IDLE;
    }
    request->state.store(HttpRequest::IDLE, std::memory_order_release);
    return state;
}

std::u16string webServiceHost() {
    return WebServiceAddress::get();
}
