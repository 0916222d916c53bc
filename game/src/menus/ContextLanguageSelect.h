#pragma once
#include "menus/ContextMenu.h"

#include <string>

// The language screen: one flag per enabled language on a grid; the flag clicked becomes the engine's
// defaultLanguage. Escape does not leave it.
class ContextLanguageSelect : public ContextMenu {
  public:
    static constexpr int GRID_STEP = 100;
    static constexpr int GRID_WIDTH = 400;

    ContextLanguageSelect();
    // The first enabled language whose ISO code is the system locale's, else 0.
    static int autodetectLanguage();
    // The frame of the language's flag in "languageFlags"; an unknown code is fatal.
    static int isoCode2skinIndex(const std::u16string& isoCode);
    // Where the k-th of n flags goes: rows of GRID_STEP units, centred on the origin.
    static V3 flagPosition(int n, int k);

  private:
    void layOutFlags();
    void parkPointer();
};
