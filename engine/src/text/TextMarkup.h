#pragma once
#include "util/UColor.h"

#include <optional>
#include <string>
#include <string_view>

// Inline colour codes of texts: a separator, then eight characters read as "{%08x}". The code made of
// 000001 stands for the colour of whatever draws the text.
class TextMarkup {
  public:
    static constexpr char16_t SEPARATOR = u'\x1e';
    static constexpr size_t CODE_LENGTH = 8;
    static constexpr char16_t LINE_BREAK = u'|';
    static constexpr UColor defaultTextColor = 1;
    static constexpr UColor OPAQUE_ALPHA = 0xFF000000u;

    // The colour of a code: '{' and one or more hexadecimal digits (the closing brace is not needed),
    // its alpha forced to 255 unless it is defaultTextColor; nothing when no digit follows the brace.
    static std::optional<UColor> readCode(std::u16string_view code);
    // The text without separators: texts from outside the program (typed, loaded from user files, or
    // received) pass through it where they enter, so they carry no markup.
    static std::u16string withoutSeparators(std::u16string_view text);
};
