#pragma once
#include "menus/ContextMenu.h"

// The keyboard screen: shows, in a disabled frame, that Escape brings up the in-game menu; it cannot be
// rebound.
class ContextControlsMenuKeys : public ContextMenu {
  public:
    static constexpr int ITEM_WIDTH = 192;
    static constexpr int MENU_KEY_CODE = 1;

    ContextControlsMenuKeys();
};
