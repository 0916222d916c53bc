#pragma once
#include "menus/ContextMain.h"

// The game's main menu: Start Game opens the world map.
class MyContextMain : public ContextMain {
  public:
    ~MyContextMain() override;
    void startGame() override;
};
