/*
 * A click first does what the base button does, then leaves the address in the global state and
 * asks the stack to quit.
 */
#include "menus/LinkButton.h"

#include "app/ContextManager.h"
#include "app/Global.h"

LinkButton::LinkButton(V3 position, const std::u16string& caption, const std::u16string& description)
    : MenuButton(position, caption, description) {}

void LinkButton::onClick() {
    MenuButton::onClick();
    global->pendingUrl = url;
    global->contextManager->bQuit = true;
}
