/*
 * Builds the in-level menu and turns its clicks into actions. Resume finishes the menu itself,
 * while restart and quit write a result code into the current network role, and whoever runs the
 * level reacts to that code. Options opens a further screen on the context stack. Drawing starts
 * with the level behind and ends with the pointer.
 */
#include "level/ContextPause.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "core/Ryx.h"
#include "language/CurrentLanguage.h"
#include "language/StringIds.h"
#include "level/LevelAccess.h"
#include "menus/ContextOptions.h"
#include "menus/MenuButton.h"
#include "menus/MenuTextPanel.h"
#include "net/NetRole.h"

namespace {

BasicLink* createContextPause() {
    return new ContextPause;
}

constexpr float RESUME_Y = 100.0f;
constexpr float RESTART_Y = 25.0f;
constexpr float QUIT_Y = -25.0f;
constexpr float OPTIONS_Y = -100.0f;

} // namespace

RuntimeClass ContextPause::classRecord(0x058a88f5u, &Overlay::classRecord, createContextPause);

ContextPause::ContextPause() {
    addChild(new MenuTextPanel(V3(), PANEL_SIZE, PANEL_SIZE, false, gameText(StringId::PAUSED)));
    resumeButton = addButton(RESUME_Y, StringId::RESUME, StringId::RESUMEHINT);
    restartButton = addButton(RESTART_Y, StringId::RESTART, StringId::RESTARTHINT);
    // Restart and quit, the two choices that end the current run, carry a question to confirm;
    // resume and options do not.
    restartButton->confirmQuestion = gameText(StringId::CONFIRM);
    quitButton = addButton(QUIT_Y, StringId::QUITGAME, StringId::QUITGAMEHINT);
    quitButton->confirmQuestion = gameText(StringId::CONFIRM);
    optionsButton = addButton(OPTIONS_Y, StringId::OPTIONSDOTS, StringId::NULL_TEXT);
}

MenuButton* ContextPause::addButton(float y, int caption, int description) {
    // NULL_TEXT stands for no hint and gives an empty string instead of a text lookup.
    auto* button = new MenuButton(V3(0, y, 0), gameText(caption),
                                  description == StringId::NULL_TEXT ? u"" : gameText(description));
    addItem(button);
    return button;
}

void ContextPause::tickContents(double time, double dt) {
    Overlay::tickContents(time, dt);
    if (takeClick(resumeButton)) {
        bFinished = true;
    }
    if (takeClick(restartButton)) {
        // The menu does not set bFinished here: the code alone carries the request.
        setResultCode(RESULT_RESTART);
    }
    const bool bQuitClicked = takeClick(quitButton);
    if (bQuitClicked || (quitButton->bHover && isFireHit())) {
        setResultCode(RESULT_QUIT);
    }
    if (takeClick(optionsButton)) {
        auto* options = new ContextOptions;
        // No pointer to the options screen is kept here, so it is marked to be deleted once it has
        // finished.
        options->bDeleteWhenFinished = true;
        options->bFinished = false;
        global->contextManager->pushContext(options);
    }
}

void ContextPause::renderContents() {
    renderLevelBehind();
    ContextMenu::renderContents();
    // The pointer is drawn last so that the panel and buttons cannot cover it.
    if (global->contextManager && global->contextManager->pPointerLayer) {
        global->contextManager->pPointerLayer->renderWrapper();
    }
}

void ContextPause::setResultCode(int32_t code) {
    // Without a current role there is no level to end, and the call does nothing.
    if (NetRole* role = currentNetRole()) {
        role->resultCode = code;
    }
}
