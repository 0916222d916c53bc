#pragma once
#include "menus/ContextMenu.h"

class MenuButton;

// The options menu: one button per page (gameplay, controls, graphics, sound), the network wizard,
// the language change when the game offers more than one language, and help.
class ContextOptions : public ContextMenu {
  public:
    static constexpr int HELP_BUTTON_WIDTH = 160;
    static constexpr int LANGUAGE_CHOSEN_AT_NEXT_START = -1;

    ContextOptions();

    void tickContents(double time, double dt) override;

    MenuButton* gameplayButton = nullptr;
    MenuButton* controlsButton = nullptr;
    MenuButton* graphicsButton = nullptr;
    MenuButton* soundButton = nullptr;
    MenuButton* networkWizardButton = nullptr;
    // Only in multi-language mode.
    MenuButton* changeLanguageButton = nullptr;
    MenuButton* helpButton = nullptr;

  private:
    MenuButton* addButton(float y, int captionId);
    void handleClicks();
};
