#pragma once
#include "menus/MenuItem.h"

#include <cstdint>
#include <string>

// Shows the name of the input code bound to one key-binding slot; a press on it opens the prompt for
// the next key, and the code that comes back leaves every other slot and goes into this one. It never
// reports a click: the prompt plays its own sound.
class KeyBindingButton : public MenuItem {
  public:
    static constexpr int NO_CODE = 0;
    static constexpr int ESCAPE_CODE = 1;

    // The slot is not owned and must outlive the button.
    KeyBindingButton(V3 position, int32_t* binding, const std::u16string& caption,
                     const std::u16string& description);

    void tick(double time, double dt) override;
    void renderValue(float x, float y, float z) override;
    // The display name of the bound code; empty for a code outside the input codes.
    std::u16string valueText() const;

    int32_t* pBinding;
    // The code the prompt received; 0 none.
    int32_t pendingCode = NO_CODE;

  private:
    void openPrompt();
    void applyPendingCode();
};
