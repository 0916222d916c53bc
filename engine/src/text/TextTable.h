#pragma once

// What the engine reads of the game's text tables: texts by string id and the reading order.
class TextTable {
  public:
    // The string ids the engine reads.
    static constexpr int LANGUAGECODEPAGE = 3;
    static constexpr int LANGUAGEREADINGORDER = 4;
    static constexpr int LANGUAGECOMPOSITECHARS = 5;

    virtual ~TextTable() = default;
    // The text of the id in the current language; never null.
    virtual const char16_t* getText(int id) const = 0;

    // 1 while the current language reads right to left.
    int bRightToLeft = 0;
};
