#pragma once
#include <cstdint>

// The Windows code page 1252 as the game's fonts use it: symbol number (byte) to code point. Bytes the code
// page leaves undefined map to their own value.
class CodePage1252 {
  public:
    static char32_t toUnicode(uint8_t symbol);
};
