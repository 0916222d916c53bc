#pragma once
#include "menus/ContextMenu.h"

// The gameplay page: in-game help, the in-game clock and cheats, each a check box on its setting.
class ContextGameplayOptions : public ContextMenu {
  public:
    ContextGameplayOptions();
};
