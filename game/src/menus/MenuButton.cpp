/*
 * Turns a press and release into a click, with an optional question in between. The press makes
 * the button the contact's handler, and the release counts if that is still so. With a question
 * set, the message box writes its answer into confirmResult, and a later tick performs the click
 * on yes.
 */
#include "menus/MenuButton.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "input/TouchContact.h"
#include "language/Language.h"
#include "language/StringIds.h"
#include "menus/ContextMessageBox.h"

namespace {
constexpr int ANSWER_YES = 0;
} // namespace

MenuButton::MenuButton(V3 position, const std::u16string& caption, const std::u16string& description)
    : MenuItem(position, caption, description) {
    setFrame(u"gui-game-button", BUTTON_BORDER, 0, 0, BUTTON_BORDER);
    setWidth(DEFAULT_WIDTH);
    captionAlignment = CAPTION_CENTRE;
}

void MenuButton::tick(double time, double dt) {
    MenuItem::tick(time, dt);
    if (!bDisabled && !bHidden) {
        claimPress();
        if (isClickedByRelease()) {
            askOrClick();
        }
    }
    // Stands outside the disabled and hidden test, so an answer still takes effect if the button
    // was disabled or hidden meanwhile.
    if (confirmResult == ANSWER_YES) {
        onClick();
        // Cleared so that one yes gives one click, not one per tick.
        confirmResult = -1;
    }
}

// Only a press that starts on the button can click it.
void MenuButton::claimPress() {
    RyxInput& input = *ryx->pRyxInput;
    const TouchContact* first = input.getContact(0);
    // A contact that already has a handler is left to it, so of two overlapping buttons the first
    // to tick gets the press.
    if (bHover && first && first->bPressed && !input.getContactHandler()) {
        input.setContactHandler(this);
    }
}

bool MenuButton::isClickedByRelease() const {
    const TouchContact* first = ryx->pRyxInput->getContact(0);
    // A contact that was dragged must end over the button; one that was not dragged counts without
    // the hover test.
    return first && first->bTapped && first->pHandler == this && (!first->bDragged || bHover);
}

void MenuButton::askOrClick() {
    // Either text alone is enough to bring up the question.
    if (confirmTitle.empty() && confirmQuestion.empty()) {
        onClick();
        return;
    }
    const TextTable& texts = *ryx->pLanguage;
    auto* box = new ContextMessageBox;
    box->title = confirmTitle;
    box->question = confirmQuestion;
    box->firstCaption = texts.getText(StringId::YES);
    box->secondCaption = texts.getText(StringId::NO);
    // The box writes straight into this button, which must therefore outlive it.
    box->result = &confirmResult;
    box->layout();
    global->contextManager->pushContext(box);
}

bool takeClick(MenuButton* button) {
    if (!button || !button->bClicked) {
        return false;
    }
    // Clearing the flag makes one click report true once, however often the owner polls.
    button->bClicked = false;
    return true;
}
