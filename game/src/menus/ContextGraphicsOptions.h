#pragma once
#include "menus/ContextMenu.h"

class ChoiceSpinner;
class MenuButton;

// The graphics page: the detail level, and the way on to the advanced page. It applies nothing when it
// closes: each change of the detail goes to the renderer's detail flag at once.
class ContextGraphicsOptions : public ContextMenu {
  public:
    ContextGraphicsOptions();

    void tickContents(double time, double dt) override;

    MenuButton* advancedButton = nullptr;

  private:
    ChoiceSpinner* detailSpinner = nullptr;
};
