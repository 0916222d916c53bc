#pragma once
#include "menus/MenuButton.h"

// "Back", "Quit", "Cancel": a click finishes whichever screen is on top of the stack.
class MenuCloseButton : public MenuButton {
  public:
    MenuCloseButton(V3 position, const std::u16string& caption, const std::u16string& description);
    void onClick() override;
};
