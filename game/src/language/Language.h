#pragma once
#include "text/TextTable.h"

#include <array>

// The game's text tables. For now the English texts the engine itself reads; the full table of
// string ids arrives with the menus that show it.
class Language : public TextTable {
public:
    static constexpr int NUM_STRING_IDS = 859;
    static constexpr int LANGUAGECODEPAGE = 3;
    static constexpr int LANGUAGEREADINGORDER = 4;
    static constexpr int LANGUAGECOMPOSITECHARS = 5;
    static constexpr int ERRORSERVERISFULL = 587;
    static constexpr int ERRORINCOMPATIBLEGAME = 588;
    static constexpr int ERRORMINVERSIONCLIENT = 589;
    static constexpr int ERRORMINVERSIONSERVER = 590;

    Language();
    const char16_t* getText(int id) const override;

private:
    std::array<const char16_t*, NUM_STRING_IDS> strings{};
};
