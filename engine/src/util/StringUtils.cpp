/*
 * Converts text between UTF-8 and UTF-16, formats printf-style strings, edits and splits wide
 * text, reads numbers and prints UTC times. Formatting walks the wide format one conversion at a
 * time and takes the typed values in order; snprintf prints the numbers, while text and characters
 * are padded here. The result is built apart from the target, which changes only once success or
 * failure is known. Number reading narrows the text first and then uses the C library's parsers,
 * whose end pointer tells a zero from no number at all.
 */
#include "util/StringUtils.h"

#include "io/ByteBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cwchar>

namespace {

constexpr size_t MAX_FORMATTED_LENGTH = 65535;
constexpr int DECIMAL_BASE = 10;
constexpr std::u16string_view FORMAT_FAILED = u"<XXX>";

bool isTrimmed(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Copies each char into one unit without decoding, which is right for ASCII only.
std::u16string asciiToWide(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// One parsed conversion: "%-08.3lx" gives flags "-0", width 8, precision 3, length "l", conversion 'x'.
struct ConversionSpec {
    std::string flags;
    int width = -1;
    // -1 means not given, which is not the same as 0: "%f" prints six decimals, "%.0f" none.
    int precision = -1;
    std::string length;
    char16_t conversion = 0;
};

// Holds only views of the format and the values, so both must outlive it. pos and nextValue only
// move forward, so one object serves one run.
class Formatter {
public:
    Formatter(std::u16string_view format, std::span<const FormatArg> values) : format(format), values(values) {}

    // A false from any conversion ends the whole run. out may by then hold part of the text, which
    // formatStringV drops.
    bool run(std::u16string& out) {
        while (pos < format.size()) {
            const char16_t c = format[pos++];
            if (c != u'%') {
                out += c;
            } else if (!convertOne(out)) {
                return false;
            }
            // Tested after each character or conversion, so a huge result stops early instead of
            // growing to its full length.
            if (out.size() > MAX_FORMATTED_LENGTH) {
                return false;
            }
        }
        return true;
    }

private:
    std::u16string_view format;
    std::span<const FormatArg> values;
    size_t pos = 0;
    size_t nextValue = 0;

    bool atEnd() const { return pos >= format.size(); }
    // The 0 given at the end equals no digit, star, point or percent sign, so callers can compare
    // without testing for the end first.
    char16_t peek() const { return atEnd() ? 0 : format[pos]; }

    // Values are used up strictly in order, so the value for a star comes before the one being
    // printed. Null tells the caller that the list has run out.
    const FormatArg* takeValue() { return nextValue < values.size() ? &values[nextValue++] : nullptr; }

    // Leaves target as it was when neither a star nor a digit follows: a missing width stays -1,
    // and "%.f" keeps the precision 0 that parseSpec has just set.
    bool readNumberOrStar(int& target) {
        if (peek() == u'*') {
            ++pos;
            const FormatArg* arg = takeValue();
            if (!arg) {
                return false;
            }
            target = static_cast<int>(arg->kind == FormatArg::Kind::SignedInt ? arg->signedValue
                                                                               : arg->unsignedValue);
            return true;
        }
        int value = 0;
        bool any = false;
        while (peek() >= u'0' && peek() <= u'9') {
            value = value * 10 + (format[pos++] - u'0');
            // The limit keeps value far from int overflow: before this test it can reach 100000 *
            // 10 + 9 at most.
            if (value > 100000) {
                return false;
            }
            any = true;
        }
        if (any) {
            target = value;
        }
        return true;
    }

    // Reads the parts in printf's fixed order. A leading 0 counts as a flag, so "%08x" gives the
    // flag "0" and the width 8, not a width of 08.
    bool parseSpec(ConversionSpec& spec) {
        while (!atEnd() && std::u16string_view(u"-+ #0").find(peek()) != std::u16string_view::npos) {
            spec.flags += static_cast<char>(format[pos++]);
        }
        if (!readNumberOrStar(spec.width)) {
            return false;
        }
        if (peek() == u'.') {
            ++pos;
            spec.precision = 0;
            if (!readNumberOrStar(spec.precision)) {
                return false;
            }
        }
        // These prefixes are matched whole because 'I' is not among the length letters below. I32
        // leaves the length empty, which argumentBits takes as 32 bits. pos never passes the
        // format's size, so substr cannot throw; near the end it gives a shorter view that does
        // not match.
        if (format.substr(pos, 3) == u"I64") {
            spec.length = "ll";
            pos += 3;
        } else if (format.substr(pos, 3) == u"I32") {
            pos += 3;
        } else {
            while (!atEnd() && std::u16string_view(u"hlLqjzt").find(peek()) != std::u16string_view::npos) {
                spec.length += static_cast<char>(format[pos++]);
            }
        }
        // A format that ends inside a conversion, such as "%5", fails.
        if (atEnd()) {
            return false;
        }
        spec.conversion = format[pos++];
        return true;
    }

    // Expects pos just after the percent sign. A second percent sign is printed as itself and
    // takes no value.
    bool convertOne(std::u16string& out) {
        if (peek() == u'%') {
            ++pos;
            out += u'%';
            return true;
        }
        ConversionSpec spec;
        if (!parseSpec(spec)) {
            return false;
        }
        switch (spec.conversion) {
        case u'd': case u'i': case u'u': case u'o': case u'x': case u'X':
            return formatInteger(spec, out);
        case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A':
            return formatDouble(spec, out);
        case u's': case u'S':
            return formatText(spec, out);
        case u'c': case u'C':
            return formatCharacter(spec, out);
        case u'p':
            return formatPointer(spec, out);
        default:
            return false;
        }
    }

    // Writes the conversion again as a narrow format for snprintf. Stars have already been
    // replaced by their numbers, so each call passes exactly one value. Flags "0", width 8, length
    // "ll" and 'x' give "%08llx".
    static std::string narrowSpec(const ConversionSpec& spec, const char* length, char conversion) {
        std::string s = "%" + spec.flags;
        if (spec.width >= 0) {
            s += std::to_string(spec.width);
        }
        if (spec.precision >= 0) {
            s += "." + std::to_string(spec.precision);
        }
        return s + length + conversion;
    }

    // The type of value must match the length and conversion in spec, since snprintf cannot check
    // it: long long goes with "ll", double with no length. Output that does not fit in the buffer
    // with its terminator, such as from a width of 600, fails rather than being cut off.
    static bool appendPrintf(std::u16string& out, const std::string& spec, auto value) {
        char buffer[512];
        const int n = std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
        if (n < 0 || static_cast<size_t>(n) >= sizeof buffer) {
            return false;
        }
        out += asciiToWide(std::string_view(buffer, static_cast<size_t>(n)));
        return true;
    }

    // The length modifier picks the argument's width as on the original 32-bit platform:
    // none and "l" are 32 bits, "ll" and "I64" 64 bits, "h" 16 bits.
    static int argumentBits(const std::string& length) {
        if (length == "ll" || length == "q" || length == "j" || length == "z" || length == "t") {
            return 64;
        }
        if (length == "h") {
            return 16;
        }
        if (length == "hh") {
            return 8;
        }
        return 32;
    }

    // Takes the argument as 64 raw bits whatever its kind, cuts them to the width the length asks
    // for, then prints with "ll" so that one snprintf type serves every width. Text arguments
    // fail.
    bool formatInteger(const ConversionSpec& spec, std::u16string& out) {
        const FormatArg* arg = takeValue();
        if (!arg) {
            return false;
        }
        uint64_t bits = 0;
        switch (arg->kind) {
        case FormatArg::Kind::SignedInt: bits = static_cast<uint64_t>(arg->signedValue); break;
        case FormatArg::Kind::UnsignedInt: bits = arg->unsignedValue; break;
        // The step through int64_t is needed because converting a negative double straight to an
        // unsigned type is undefined. -1.5 becomes the bits of -1.
        case FormatArg::Kind::Double: bits = static_cast<uint64_t>(static_cast<int64_t>(arg->doubleValue)); break;
        case FormatArg::Kind::Pointer: bits = reinterpret_cast<uintptr_t>(arg->pointer); break;
        default: return false;
        }
        const int width = argumentBits(spec.length);
        const char conversion = static_cast<char>(spec.conversion);
        const bool isSigned = conversion == 'd' || conversion == 'i';
        if (isSigned) {
            // Narrowing to the signed type brings back the sign for that width: the unsigned
            // argument 0xFFFFFFFF prints as -1 with "%d", but as 4294967295 with "%I64d".
            int64_t v = width == 64 ? static_cast<int64_t>(bits)
                      : width == 32 ? static_cast<int32_t>(bits)
                      : width == 16 ? static_cast<int16_t>(bits)
                                    : static_cast<int8_t>(bits);
            return appendPrintf(out, narrowSpec(spec, "ll", conversion), static_cast<long long>(v));
        }
        // Narrowing drops the sign extension of a negative argument: -1 arrives as 64 set bits,
        // and "%x" prints ffffffff, "%hx" ffff.
        uint64_t v = width == 64 ? bits
                   : width == 32 ? static_cast<uint32_t>(bits)
                   : width == 16 ? static_cast<uint16_t>(bits)
                                 : static_cast<uint8_t>(bits);
        return appendPrintf(out, narrowSpec(spec, "ll", conversion), static_cast<unsigned long long>(v));
    }

    // Integer arguments are converted, so "%.1f" with the integer 3 prints 3.0. The length is left
    // out because the value passed on is a plain double: "%lf" becomes "%f".
    bool formatDouble(const ConversionSpec& spec, std::u16string& out) {
        const FormatArg* arg = takeValue();
        if (!arg) {
            return false;
        }
        double v = 0;
        switch (arg->kind) {
        case FormatArg::Kind::Double: v = arg->doubleValue; break;
        case FormatArg::Kind::SignedInt: v = static_cast<double>(arg->signedValue); break;
        case FormatArg::Kind::UnsignedInt: v = static_cast<double>(arg->unsignedValue); break;
        default: return false;
        }
        return appendPrintf(out, narrowSpec(spec, "", static_cast<char>(spec.conversion)), v);
    }

    // Precision cuts first and width pads afterwards: "%5.2s" with "abc" gives three spaces and
    // "ab". Both count UTF-16 units, not bytes of the source text.
    void appendPadded(std::u16string& out, std::u16string_view text, const ConversionSpec& spec) {
        if (spec.precision >= 0 && text.size() > static_cast<size_t>(spec.precision)) {
            text = text.substr(0, static_cast<size_t>(spec.precision));
        }
        // The sizes are compared before subtracting, because the difference is unsigned and would
        // wrap for text longer than the width.
        const size_t padding =
            spec.width > 0 && text.size() < static_cast<size_t>(spec.width) ? spec.width - text.size() : 0;
        const bool leftAligned = spec.flags.find('-') != std::string::npos;
        if (!leftAligned) {
            out.append(padding, u' ');
        }
        out += text;
        if (leftAligned) {
            out.append(padding, u' ');
        }
    }

    // The argument's kind, not the length in the format, decides how text is read, so "%s" and
    // "%hs" treat the same argument alike. A pointer argument is accepted only when it is null.
    bool formatText(const ConversionSpec& spec, std::u16string& out) {
        const FormatArg* arg = takeValue();
        if (!arg) {
            return false;
        }
        if (arg->kind == FormatArg::Kind::WideText) {
            appendPadded(out, arg->wideText, spec);
        } else if (arg->kind == FormatArg::Kind::NarrowText) {
            appendPadded(out, utf8ToWide(arg->narrowText), spec);
        } else if (arg->kind == FormatArg::Kind::Pointer && arg->pointer == nullptr) {
            appendPadded(out, u"(null)", spec);
        } else {
            return false;
        }
        return true;
    }

    bool formatCharacter(const ConversionSpec& spec, std::u16string& out) {
        const FormatArg* arg = takeValue();
        if (!arg || (arg->kind != FormatArg::Kind::SignedInt && arg->kind != FormatArg::Kind::UnsignedInt)) {
            return false;
        }
        const char16_t c = static_cast<char16_t>(arg->kind == FormatArg::Kind::SignedInt ? arg->signedValue
                                                                                         : arg->unsignedValue);
        // The view points at the local c, which is enough because appendPadded copies the text
        // before it returns.
        appendPadded(out, std::u16string_view(&c, 1), spec);
        return true;
    }

    // Prints upper-case hex filled with zeros to two digits per pointer byte, so 16 digits for
    // 8-byte pointers. This width replaces one given in the format.
    bool formatPointer(const ConversionSpec& spec, std::u16string& out) {
        const FormatArg* arg = takeValue();
        if (!arg || arg->kind != FormatArg::Kind::Pointer) {
            return false;
        }
        ConversionSpec hex = spec;
        hex.flags += '0';
        hex.width = 2 * static_cast<int>(sizeof(void*));
        return appendPrintf(out, narrowSpec(hex, "ll", 'X'),
                            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(arg->pointer)));
    }
};

// Gives strtoll and strtod the terminated string they need, which a view does not promise. A unit
// beyond ASCII becomes '?', which is part of no number, so parsing stops there.
std::string narrowNumberText(std::u16string_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t c : text) {
        if (c == 0) {
            break;
        }
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return narrow;
}

}  // namespace

std::u16string utf8ToWide(std::string_view utf8) {
    std::u16string wide;
    // Each unit comes from at least one byte, so the byte count is room enough.
    wide.reserve(utf8.size());
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        const uint8_t lead = static_cast<uint8_t>(utf8[i]);
        if (lead < 0x80) {
            wide += static_cast<char16_t>(lead);
            i += 1;
        } else if ((lead & 0xE0) == 0xC0 && i + 1 < n) {
            // The lead byte gives the high bits and the next byte the low six: C3 A9 gives 3 << 6
            // | 0x29, which is 0xE9.
            wide += static_cast<char16_t>(((lead & 0x1F) << 6) | (utf8[i + 1] & 0x3F));
            i += 2;
        } else if ((lead & 0xF0) == 0xE0 && i + 2 < n) {
            wide += static_cast<char16_t>(((lead & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F));
            i += 3;
        } else {
            // A byte that starts no sequence, or a sequence cut off by the end: skipped.
            i += 1;
        }
    }
    return wide;
}

std::u16string utf8CStringToWide(const char* utf8) { return utf8 ? utf8ToWide(std::string_view(utf8)) : u""; }

std::string wideToUtf8(std::u16string_view wide) {
    std::string utf8;
    utf8.reserve(wide.size());
    for (char16_t u : wide) {
        if (u < 0x80) {
            utf8 += static_cast<char>(u);
        } else if (u < 0x800) {
            utf8 += static_cast<char>(0xC0 | (u >> 6));
            utf8 += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // Four, six and six bits from high to low: 0x20AC becomes E2 82 AC.
            utf8 += static_cast<char>(0xE0 + (u >> 12));
            utf8 += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return utf8;
}

// The size is tested before the bytes of each mark, so a short or empty input is never read past
// its end. The mark itself is not part of the result.
std::u16string decodeText(const uint8_t* data, size_t size) {
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        return utf8ToWide(std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3));
    }
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        std::u16string wide;
        // Units start after the two mark bytes, low byte first: 41 00 gives 'A'. A single byte
        // left at the end is ignored, and a zero unit ends the text.
        for (size_t i = 2; i + 1 < size; i += 2) {
            const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
            if (unit == 0) {
                break;
            }
            wide += unit;
        }
        return wide;
    }
    return utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
}

// A negative size counts as empty; the cast alone would turn it into a huge length.
std::u16string decodeText(const ByteBuffer& buffer) {
    return decodeText(buffer.data, buffer.size > 0 ? static_cast<size_t>(buffer.size) : 0);
}

// Building in out lets a value or the format view target itself, as in formatStringTo(s, u"%s!",
// s): the old text stays in place until the run is over.
void formatStringV(std::u16string& target, std::u16string_view format, std::span<const FormatArg> values) {
    std::u16string out;
    Formatter formatter(format, values);
    if (formatter.run(out)) {
        target = std::move(out);
    } else {
        target = FORMAT_FAILED;
    }
}

void replaceAll(std::u16string& text, std::u16string_view search, std::u16string_view replacement) {
    // An empty search is found at every position, so the loop below would never end.
    if (search.empty()) {
        return;
    }
    size_t pos = 0;
    while ((pos = text.find(search, pos)) != std::u16string::npos) {
        text.replace(pos, search.size(), replacement);
        // Stepping over the inserted text lets the replacement contain the search: "a" to "aa"
        // turns "aba" into "aabaa" and stops.
        pos += replacement.size();
    }
}

// The end is found first and start stops at it, so text made only of blanks gives a length of 0.
void trim(std::u16string& text) {
    size_t end = text.size();
    while (end > 0 && isTrimmed(text[end - 1])) {
        --end;
    }
    size_t start = 0;
    while (start < end && isTrimmed(text[start])) {
        ++start;
    }
    text = text.substr(start, end - start);
}

// "a\r\n\nb" gives "a", an empty line and "b".
std::vector<std::u16string> splitLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    size_t feed;
    while ((feed = text.find(u'\n', start)) != std::u16string_view::npos) {
        size_t end = feed;
        // Testing end against start keeps the look back inside this line, and inside the text when
        // the first line is empty.
        if (end > start && text[end - 1] == u'\r') {
            --end;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = feed + 1;
    }
    // Text after the last LF is a line of its own. A CR at its end stays, as no LF follows it.
    if (start < text.size()) {
        lines.emplace_back(text.substr(start));
    }
    return lines;
}

std::optional<int> scanInt(std::u16string_view text) {
    const std::string narrow = narrowNumberText(text);
    char* end = nullptr;
    const long long value = std::strtoll(narrow.c_str(), &end, DECIMAL_BASE);
    // strtoll leaves end at the start when it finds no digits, which sets "abc" apart from "0".
    if (end == narrow.c_str()) {
        return std::nullopt;
    }
    // strtoll itself stops at the ends of long long, so even longer numbers clamp correctly:
    // "3000000000" gives 2147483647.
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

std::optional<double> scanDouble(std::u16string_view text) {
    const std::string narrow = narrowNumberText(text);
    char* end = nullptr;
    // strtod takes its decimal point from the current C locale, so "1.5" is read in full only
    // while that point is '.'.
    const double value = std::strtod(narrow.c_str(), &end);
    if (end == narrow.c_str()) {
        return std::nullopt;
    }
    return value;
}

int parseInt(std::u16string_view text) { return scanInt(text).value_or(0); }

double parseDouble(std::u16string_view text) { return scanDouble(text).value_or(0); }

uint32_t lerpColor(uint32_t a, uint32_t b, float t) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFF);
        const float cb = static_cast<float>((b >> shift) & 0xFF);
        // With t in 0 to 1 the channel stays in 0 to 255: from 0 to 255 at 0.5 gives 127. t is not
        // clamped here, so callers must keep it in range.
        const int channel = static_cast<int>(ca + (cb - ca) * t);
        result |= (static_cast<uint32_t>(channel) & 0xFF) << shift;
    }
    return result;
}

namespace {
std::u16string formatUtc(int64_t secondsSince1970, const char* format) {
    const std::time_t time = static_cast<std::time_t>(secondsSince1970);
    std::tm calendar{};
    // Fails when the year does not fit in the calendar's int. Writing into a local also avoids the
    // shared buffer of plain gmtime.
    if (!gmtime_r(&time, &calendar)) {
        return u"";
    }
    char buffer[256];
    // n leaves out the terminator, so the view holds just the printed characters.
    const size_t n = std::strftime(buffer, sizeof buffer, format, &calendar);
    return asciiToWide(std::string_view(buffer, n));
}
} // namespace

// 0 gives "1970-01-01 00.00.00".
std::u16string formatUtcDate(int64_t secondsSince1970) {
    return formatUtc(secondsSince1970, "%Y-%m-%d %H.%M.%S");
}

std::u16string formatUtcStamp(int64_t secondsSince1970) {
    return formatUtc(secondsSince1970, "%Y%m%d-%H%M%S");
}
