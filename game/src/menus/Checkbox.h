#pragma once
#include "menus/MenuItem.h"

// A check box bound to a flag: a press on it toggles the flag on the frame of the press, without
// claiming the contact, and a check mark shows while the flag is set.
class Checkbox : public MenuItem {
  public:
    static constexpr int WIDTH = 50;
    static constexpr char16_t CHECK_MARK = u'\u0001';

    // The flag is not owned and must outlive the check box.
    Checkbox(V3 position, bool* value, const std::u16string& caption, const std::u16string& description);

    void tick(double time, double dt) override;
    void render() override;

    bool* pValue;
};
