/*
 * Shows four buttons and opens a new screen for each click. The constructor places the buttons and
 * keeps pointers to them; tickContents runs the base tick, then asks takeClick about each button
 * in turn and pushes the matching screen on the context manager.
 */
#include "menus/ContextControlsOptions.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "core/Ryx.h"
#include "language/StringIds.h"
#include "menus/ContextControlsKeys.h"
#include "menus/ContextControlsMenuKeys.h"
#include "menus/ContextControlsTouch.h"
#include "menus/MenuButton.h"
#include "menus/OptionScreenLayout.h"
#include "text/TextTable.h"

namespace {

// Adds a horizontally centred button without a description to the screen and returns it, so that
// the caller can check it for clicks later.
MenuButton* addButton(ContextMenu& screen, float y, int captionId) {
    auto* button = new MenuButton(V3(0.0f, y, 0.0f), ryx->pLanguage->getText(captionId), u"");
    screen.addItem(button);
    return button;
}

} // namespace

ContextControlsOptions::ContextControlsOptions() {
    setUpOptionScreen(*this, StringId::CONTROLS);
    const auto r = static_cast<float>(rowHeight);
    touchscreenButton = addButton(*this, 2 * r, StringId::DEVICE_TOUCHSCREEN);
    keyboardButton = addButton(*this, r, StringId::DEVICE_KEYBOARD);
    controlSet1Button = addButton(*this, 0.0f, StringId::CONTROLS0);
    controlSet2Button = addButton(*this, -r, StringId::CONTROLS2);
    addBackButton(*this);
}

void ContextControlsOptions::tickContents(double time, double dt) {
    ContextMenu::tickContents(time, dt);
    ContextManager& stack = *global->contextManager;
    if (takeClick(touchscreenButton)) {
        stack.pushContext(new ContextControlsTouch);
    }
    if (takeClick(controlSet1Button)) {
        // Both key screens are the same class; the column argument alone picks the title and the
        // codes to edit.
        stack.pushContext(new ContextControlsKeys(ContextControlsKeys::PRIMARY));
    }
    if (takeClick(controlSet2Button)) {
        stack.pushContext(new ContextControlsKeys(ContextControlsKeys::ALTERNATIVE));
    }
    if (takeClick(keyboardButton)) {
        stack.pushContext(new ContextControlsMenuKeys);
    }
}
