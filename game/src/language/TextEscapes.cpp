/*
 * Converts between UTF-16 text and an escaped UTF-8 form in which control units and backslashes
 * are spelled out. The decoder copies plain stretches whole and stops with no result at the first
 * malformed escape.
 */
#include "language/TextEscapes.h"

#include "util/StringUtils.h"

#include <cstdio>

namespace {
constexpr char16_t ESCAPE_FIRST_PRINTABLE = 0x20;
constexpr size_t HEX_DIGITS = 4;

// Demands exactly four digits, so an escape cut short by the end of the text is rejected. "001F"
// builds up as 0, 0, 1, 31.
std::optional<char16_t> parseHexUnit(std::string_view digits) {
    if (digits.size() != HEX_DIGITS) {
        return std::nullopt;
    }
    char16_t unit = 0;
    for (char c : digits) {
        int value = 0;
        if (c >= '0' && c <= '9') {
            value = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            value = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            value = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        unit = static_cast<char16_t>(unit * 16 + value);
    }
    return unit;
}
} // namespace

std::string escapeText(std::u16string_view text) {
    std::string escaped;
    for (char16_t unit : text) {
        if (unit == u'\\') {
            escaped += "\\\\";
        } else if (unit < ESCAPE_FIRST_PRINTABLE) {
            // Six characters and the terminator take seven of the eight bytes.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(unit));
            escaped += buffer;
        } else {
            escaped += wideToUtf8(std::u16string_view(&unit, 1));
        }
    }
    return escaped;
}

std::optional<std::u16string> unescapeText(std::string_view utf8) {
    std::u16string text;
    size_t start = 0;
    while (start < utf8.size()) {
        const size_t slash = utf8.find('\\', start);
        // Without a further backslash the length is huge and substr clips it to the rest of the
        // text.
        text += utf8ToWide(utf8.substr(start, slash - start));
        if (slash == std::string_view::npos) {
            break;
        }
        if (utf8.substr(slash, 2) == "\\\\") {
            text += u'\\';
            start = slash + 2;
        } else if (utf8.substr(slash, 2) == "\\u") {
            const std::optional<char16_t> unit = parseHexUnit(utf8.substr(slash + 2, HEX_DIGITS));
            if (!unit) {
                return std::nullopt;
            }
            text += *unit;
            start = slash + 2 + HEX_DIGITS;
        } else {
            // A lone backslash at the end also lands here.
            return std::nullopt;
        }
    }
    return text;
}
