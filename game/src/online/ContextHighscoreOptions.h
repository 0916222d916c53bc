#pragma once
#include "menus/ContextMenu.h"

class MenuButton;

// The table's actions: the world-wide tables on the web site (the game closes), the upload of the local
// table (the network wizard first while the network is not set up) and the reset, after a question.
class ContextHighscoreOptions : public ContextMenu {
  public:
    static constexpr const char16_t* WORLD_WIDE_TABLE_PATH = u"/fvl/highscoretable.php";

    ContextHighscoreOptions();
    void tickContents(double time, double dt) override;

    MenuButton* resetButton = nullptr;
    MenuButton* uploadButton = nullptr;
};
