/*
 * Reads colour codes into colours and strips the separators that introduce them.
 */
#include "text/TextMarkup.h"

namespace {

std::optional<uint32_t> hexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return static_cast<uint32_t>(c - u'0');
    }
    if (c >= u'a' && c <= u'f') {
        return static_cast<uint32_t>(c - u'a' + 10);
    }
    if (c >= u'A' && c <= u'F') {
        return static_cast<uint32_t>(c - u'A' + 10);
    }
    return std::nullopt;
}

} // namespace

std::optional<UColor> TextMarkup::readCode(std::u16string_view code) {
    if (code.empty() || code.front() != u'{') {
        return std::nullopt;
    }
    UColor value = 0;
    size_t digits = 0;
    // The first character that is not a digit ends the number, so "{ff0000}" stops at the brace
    // with 0xFF0000 and becomes 0xFFFF0000.
    for (size_t i = 1; i < code.size() && digits < CODE_LENGTH; ++i, ++digits) {
        const std::optional<uint32_t> digit = hexDigitValue(code[i]);
        if (!digit) {
            break;
        }
        value = value << 4 | *digit;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    // The default colour must stay exactly 1, since users of the segments compare against it.
    return value == defaultTextColor ? value : value | OPAQUE_ALPHA;
}

// Braces and '|' stay, so such text can still force line breaks.
std::u16string TextMarkup::withoutSeparators(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size());
    for (const char16_t c : text) {
        if (c != SEPARATOR) {
            result.push_back(c);
        }
    }
    return result;
}
