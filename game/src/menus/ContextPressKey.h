#pragma once
#include "menus/ContextMessageBox.h"

#include <cstdint>
#include <string>

// The prompt for a new key: a message box without buttons or pointer that hands the lowest input code
// newly pressed back through the result and closes a frame later (Escape, the FIRE keys or a pointer
// press close it at once through the screen stack).
class ContextPressKey : public ContextMessageBox {
  public:
    // The result is set to 0 (none) and must outlive the prompt.
    ContextPressKey(int32_t* result, const std::u16string& title, const std::u16string& question);

    void tickContents(double time, double dt) override;

    int32_t* pResult;

  private:
    // The lowest code that went down in this frame, or 0.
    static int32_t findNewlyPressedCode();
};
