#pragma once
#include "menus/ContextMenu.h"

class LinkButton;
class MenuButton;

// The main menu: the logo, the greeting of the current player, Start Game, High Scores, Options...,
// Credits, the website link and Quit, over the title picture and under the snow. Every return to it
// saves the user data.
class ContextMain : public ContextMenu {
  public:
    static constexpr float LOGO_BELOW_TOP = 120.0f;
    static constexpr float LOGO_SCALE = 0.8f;
    static constexpr int CORNER_BUTTON_WIDTH = 160;
    static constexpr float CORNER_BUTTON_INSET = 80.0f;
    static constexpr int CRASH_KEY = 45;

    ContextMain();
    // Opens the game; the world map's main menu fills it in.
    virtual void startGame();

    void tickContents(double time, double dt) override;
    void onActivate(bool bFirst) override;
    void onDeactivate(bool bFinal) override;

    MenuButton* startGameButton = nullptr;
    MenuButton* highScoresButton = nullptr;
    MenuButton* optionsButton = nullptr;
    MenuButton* creditsButton = nullptr;
    LinkButton* websiteButton = nullptr;

  private:
    MenuButton* addStackedButton(int row, int textId);
    void handleClicks();
};
