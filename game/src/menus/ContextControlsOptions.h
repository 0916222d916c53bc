#pragma once
#include "menus/ContextMenu.h"

class MenuButton;

// The controls page: the way on to the touchscreen screen, the two key screens and the screen that
// shows the fixed in-game menu key.
class ContextControlsOptions : public ContextMenu {
  public:
    ContextControlsOptions();

    void tickContents(double time, double dt) override;

    MenuButton* controlSet1Button = nullptr;
    MenuButton* controlSet2Button = nullptr;
    MenuButton* touchscreenButton = nullptr;
    MenuButton* keyboardButton = nullptr;
};
