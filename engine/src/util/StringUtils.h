#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class ByteBuffer;

// UTF-8 <-> UTF-16: each UTF-16 unit is encoded by itself in one to three bytes, so a surrogate
// pair becomes two three-byte sequences and decodes back to the same two units.
std::u16string utf8ToWide(std::string_view utf8);
std::u16string utf8CStringToWide(const char* utf8);
std::string wideToUtf8(std::u16string_view wide);

// Text file content by its byte-order mark: UTF-8 (EF BB BF), UTF-16 LE (FF FE), else UTF-8.
std::u16string decodeText(const ByteBuffer& buffer);
std::u16string decodeText(const uint8_t* data, size_t size);

// One argument of the formatter. Wide text for "%s", narrow (UTF-8) text for "%hs".
struct FormatArg {
    enum class Kind { SignedInt, UnsignedInt, Double, WideText, NarrowText, Pointer };
    Kind kind;
    int64_t signedValue = 0;
    uint64_t unsignedValue = 0;
    double doubleValue = 0;
    std::u16string_view wideText;
    std::string_view narrowText;
    const void* pointer = nullptr;
};

template <class T> FormatArg toFormatArg(const T& value) {
    FormatArg arg{};
    if constexpr (std::is_same_v<T, bool>) {
        arg.kind = FormatArg::Kind::SignedInt;
        arg.signedValue = value ? 1 : 0;
    } else if constexpr (std::is_enum_v<T>) {
        arg.kind = FormatArg::Kind::SignedInt;
        arg.signedValue = static_cast<int64_t>(value);
    } else if constexpr (std::is_same_v<T, char16_t>) {
        arg.kind = FormatArg::Kind::UnsignedInt;
        arg.unsignedValue = value;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        arg.kind = FormatArg::Kind::SignedInt;
        arg.signedValue = value;
    } else if constexpr (std::is_integral_v<T>) {
        arg.kind = FormatArg::Kind::UnsignedInt;
        arg.unsignedValue = value;
    } else if constexpr (std::is_floating_point_v<T>) {
        arg.kind = FormatArg::Kind::Double;
        arg.doubleValue = static_cast<double>(value);
    } else if constexpr (std::is_convertible_v<const T&, std::u16string_view>) {
        arg.kind = FormatArg::Kind::WideText;
        arg.wideText = std::u16string_view(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        arg.kind = FormatArg::Kind::NarrowText;
        arg.narrowText = std::string_view(value);
    } else {
        static_assert(std::is_pointer_v<T>, "unsupported format argument");
        arg.kind = FormatArg::Kind::Pointer;
        arg.pointer = static_cast<const void*>(value);
    }
    return arg;
}

// printf-style formatting into wide strings: "%s" takes a wide string, "%hs" a narrow one;
// the other conversions keep their printf meaning ("%d", "%lu", "%08x", "%.3lf", "%I64d" ...).
// A result longer than 65535 characters, a bad conversion or a missing value gives "<XXX>".
void formatStringV(std::u16string& target, std::u16string_view format, std::span<const FormatArg> values);

template <class... Args> std::u16string formatString(std::u16string_view format, const Args&... values) {
    const std::array<FormatArg, sizeof...(Args)> list{toFormatArg(values)...};
    std::u16string result;
    formatStringV(result, format, list);
    return result;
}

template <class... Args>
void formatStringTo(std::u16string& target, std::u16string_view format, const Args&... values) {
    const std::array<FormatArg, sizeof...(Args)> list{toFormatArg(values)...};
    formatStringV(target, format, list);
}

// Replaces every occurrence left to right; inserted text is not scanned again.
void replaceAll(std::u16string& text, std::u16string_view search, std::u16string_view replacement);
// Removes spaces, tabs, CR and LF at both ends.
void trim(std::u16string& text);
// Lines split at LF, a CR before the LF dropped; no empty last line after a final LF.
std::vector<std::u16string> splitLines(std::u16string_view text);
// "%d" / "%lf" scan conversions; 0 when no number can be read.
int parseInt(std::u16string_view text);
double parseDouble(std::u16string_view text);
// The number that starts the text as scanf's "%d" and "%lf" read it: leading white space skipped, an
// optional sign, at least one digit; what follows is ignored. Nothing when no number is there. An int
// beyond its range reads as the nearest end of the range.
std::optional<int> scanInt(std::u16string_view text);
std::optional<double> scanDouble(std::u16string_view text);
// Per-channel interpolation of two ARGB colours, truncated toward zero.
uint32_t lerpColor(uint32_t a, uint32_t b, float t);
// UTC time as "%Y-%m-%d %H.%M.%S".
std::u16string formatUtcDate(int64_t secondsSince1970);
// "YYYYMMDD-HHMMSS" in UTC: sorts as the times do; "" when the time cannot be converted.
std::u16string formatUtcStamp(int64_t secondsSince1970);
