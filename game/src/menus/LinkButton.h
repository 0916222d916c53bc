#pragma once
#include "menus/MenuButton.h"

#include <string>

// A button that opens a web page or document: it ends the game, and the page opens once the program
// has closed.
class LinkButton : public MenuButton {
  public:
    LinkButton(V3 position, const std::u16string& caption, const std::u16string& description);
    // Stores the address as the page to open and raises the stack's quit flag; an empty address still
    // quits and opens nothing.
    void onClick() override;

    // Set by the owner after construction.
    std::u16string url;
};
