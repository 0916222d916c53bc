#pragma once
#include "menus/ContextMenu.h"

class MenuButton;

// The graphics page: the detail level, and the way on to the advanced page. Leaving it applies the
// settings, so the text shadows follow the detail at once.
class ContextGraphicsOptions : public ContextMenu {
  public:
    ContextGraphicsOptions();

    void tickContents(double time, double dt) override;
    void onDeactivate(bool bFinal) override;

    MenuButton* advancedButton = nullptr;
};
