#pragma once
#include "menus/MenuItem.h"

// The push button of the menus: a press that starts and ends on it clicks it, after a yes/no question
// when it has one.
class MenuButton : public MenuItem {
  public:
    static constexpr int BUTTON_BORDER = 36;

    MenuButton(V3 position, const std::u16string& caption, const std::u16string& description);
    void tick(double time, double dt) override;

    std::u16string confirmTitle;
    std::u16string confirmQuestion;
    // The question's answer: -1 open, 0 yes, 1 no.
    int32_t confirmResult = -1;

  private:
    void claimPress();
    bool isClickedByRelease() const;
    void askOrClick();
};

// Reads and clears the button's click; false for no button.
bool takeClick(MenuButton* button);
