#pragma once
#include "menus/ContextMenu.h"

class ContextCredits;

// The main menu's credits: the scrolling credits and the version, closing after 65 seconds or on any
// input.
class ContextCreditsMenu : public ContextMenu {
  public:
    static constexpr double SHOWN_SECONDS = 65.0;
    static constexpr int VERSION_TEXT_FLAGS = 0x28;

    ContextCreditsMenu();

    ContextCredits* credits = nullptr;
};
