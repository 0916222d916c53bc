#pragma once
#include <optional>
#include <string>
#include <string_view>

// The escapes of the text table's data file: "\\" for a backslash and "\uXXXX" (four hex digits)
// for each code unit below U+0020; everything else is UTF-8.
std::string escapeText(std::u16string_view text);
// Nothing when the text holds a backslash that starts no escape.
std::optional<std::u16string> unescapeText(std::string_view utf8);
