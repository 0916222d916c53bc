#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// The built-in tables from the bytes of a Windows code page to Unicode, as Windows converts them; bytes
// the code page leaves undefined map to themselves.
class CodePageTables {
  public:
    static constexpr size_t ENTRIES = 256;

    // The table of "1250", "1251", "1252", "1253" or "1255"; null for any other code page.
    static const std::array<uint32_t, ENTRIES>* find(std::u16string_view codePage);
};
