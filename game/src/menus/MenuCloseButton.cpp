/*
 * The base click comes first, so the click is recorded and its sound plays; then the top screen,
 * if there is one, is marked finished.
 */
#include "menus/MenuCloseButton.h"

#include "app/ContextManager.h"
#include "app/Global.h"

MenuCloseButton::MenuCloseButton(V3 position, const std::u16string& caption,
                                 const std::u16string& description)
    : MenuButton(position, caption, description) {}

void MenuCloseButton::onClick() {
    MenuButton::onClick();
    if (Context* top = global->contextManager->topScreen()) {
        top->bFinished = true;
    }
}
