#pragma once
#include "menus/ContextMenu.h"

class LinkButton;

// The help screen: the documentation beside the program and the online help, both links that close
// the game, and Back.
class ContextHelp : public ContextMenu {
  public:
    static constexpr const char16_t* DOCUMENTATION_FILE = u"readme.htm";
    static constexpr int BACK_WIDTH = 160;

    ContextHelp();

    LinkButton* documentationButton = nullptr;
    LinkButton* onlineHelpButton = nullptr;
};
