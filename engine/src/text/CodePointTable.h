#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The code points of a font's glyph cells in symbol order: entry s is the code point of symbol s (only
// the low 16 bits count).
class CodePointTable {
  public:
    // The file's header: four bytes the font does not read, then the entry count.
    static constexpr size_t FILE_HEADER_SIZE = 8;
    static constexpr size_t FILE_ENTRY_SIZE = 4;
    static constexpr size_t IDENTITY_ENTRIES = 256;

    // The table the code page's glyph pages follow: built in, or the loaded "%s.codepointLUT" resource
    // for "Korean" and "Japanese"; fatal for any other code page.
    static CodePointTable forCodePage(const std::u16string& codePage);
    // Symbol s is code point s: for textures of private symbols.
    static CodePointTable identity();
    // A ".codepointLUT" file's content; fatal when it is shorter than its count says.
    static CodePointTable fromFile(const uint8_t* bytes, size_t size, const std::u16string& name);

    size_t size() const { return entries.size(); }
    char16_t operator[](size_t symbol) const { return static_cast<char16_t>(entries[symbol]); }

    std::vector<uint32_t> entries;
};
