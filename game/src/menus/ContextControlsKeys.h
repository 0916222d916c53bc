#pragma once
#include "menus/ContextMenu.h"

// One column of the key bindings, a button per action (DOWN has none): the primary codes ("Player
// Controls") or the alternative ones ("Alternative Controls").
class ContextControlsKeys : public ContextMenu {
  public:
    enum Column { PRIMARY, ALTERNATIVE };
    static constexpr int BUTTON_WIDTH = 192;

    explicit ContextControlsKeys(Column column);
};
