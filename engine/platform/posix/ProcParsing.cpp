/*
 * Turns kernel and environment texts into process, memory, version, locale and machine id values
 * without doing any file access. The parsers cut string views into pieces and pass the digits to
 * parseWholeNumber, which reports failure as an empty optional. Memory text is first collected
 * into optional fields, so a missing value stays distinct from a zero until parseMemInfo applies
 * its fallbacks. No state is kept between calls.
 */
#include "ProcParsing.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

namespace platform::proc {
namespace {

constexpr std::string_view WHITE_SPACE = " \t\n\r\v\f";
// Part of every machine hash: changing it changes the ids of all machines.
constexpr std::string_view MACHINE_ID_SALT = "Frostvale/";
constexpr uint32_t FNV_OFFSET_BASIS = 2166136261u;
constexpr uint32_t FNV_PRIME = 16777619u;
constexpr uint64_t BYTES_PER_KILOBYTE = 1024;

std::string_view trim(std::string_view text) {
    const size_t first = text.find_first_not_of(WHITE_SPACE);
    if (first == std::string_view::npos) {
        // Text of nothing but white space ends here; without this test the substr below would
        // start at npos and throw.
        return {};
    }
    const size_t last = text.find_last_not_of(WHITE_SPACE);
    return text.substr(first, last - first + 1);
}

// A whole decimal number without sign; empty on any other text or on overflow.
template <typename Number> std::optional<Number> parseWholeNumber(std::string_view text) {
    // from_chars accepts a minus for signed types, so the first character must be checked for a
    // digit.
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12x" parses as 12 without an error but stops before the end, while
    // an overflow sets the error.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The number at the start of the text, consumed from it; empty when there is none or it overflows.
std::optional<uint32_t> takeLeadingNumber(std::string_view& text) {
    // With digits up to the end, find_first_not_of gives npos, which min turns into the text's
    // length.
    const size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
    auto value = parseWholeNumber<uint32_t>(text.substr(0, digits));
    // The digits are consumed even when their value overflowed and the result is empty.
    text.remove_prefix(digits);
    return value;
}

uint64_t saturatingAdd(uint64_t a, uint64_t b) {
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

// Expects part <= whole and whole > 0. The first form is exact, so 12 of 16 gives 75. When part *
// 100 would overflow, whole is divided first; it is then at least as large as part, so whole / 100
// cannot be zero.
uint32_t percentOf(uint64_t part, uint64_t whole) {
    if (part <= std::numeric_limits<uint64_t>::max() / 100) {
        return static_cast<uint32_t>(part * 100 / whole);
    }
    return static_cast<uint32_t>(part / (whole / 100));
}

struct MemInfoFields {
    std::optional<uint64_t> memTotal;
    std::optional<uint64_t> memAvailable;
    std::optional<uint64_t> memFree;
    std::optional<uint64_t> swapTotal;
    std::optional<uint64_t> swapFree;
};

// The byte count of a " 1234 kB" value; empty when malformed or too large for 64 bits.
std::optional<uint64_t> parseKilobyteValue(std::string_view value) {
    value = trim(value);
    // For "1234 kB" the unit starts at the space, index 4; a number without a unit is refused.
    const size_t unit = value.find_first_of(WHITE_SPACE);
    if (unit == std::string_view::npos || trim(value.substr(unit)) != "kB") {
        return std::nullopt;
    }
    const auto kilobytes = parseWholeNumber<uint64_t>(value.substr(0, unit));
    // Checked before multiplying, as unsigned overflow would silently wrap to a small byte count.
    if (!kilobytes || *kilobytes > std::numeric_limits<uint64_t>::max() / BYTES_PER_KILOBYTE) {
        return std::nullopt;
    }
    return *kilobytes * BYTES_PER_KILOBYTE;
}

// The result points into the caller's fields and is valid only as long as they are; keys not
// listed give null.
std::optional<uint64_t>* fieldForKey(MemInfoFields& fields, std::string_view key) {
    const std::pair<std::string_view, std::optional<uint64_t>*> keys[] = {
        {"MemTotal", &fields.memTotal}, {"MemAvailable", &fields.memAvailable},
        {"MemFree", &fields.memFree},   {"SwapTotal", &fields.swapTotal},
        {"SwapFree", &fields.swapFree},
    };
    for (const auto& [name, field] : keys) {
        if (name == key) {
            return field;
        }
    }
    return nullptr;
}

// Malformed lines are skipped; the first well-formed line of each key counts.
MemInfoFields collectMemInfoFields(std::string_view text) {
    MemInfoFields fields;
    while (!text.empty()) {
        const size_t lineEnd = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, lineEnd);
        // The last line may lack a newline, so the step past it is limited to what remains; this
        // also makes the loop end.
        text.remove_prefix(std::min(lineEnd + 1, text.size()));
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        auto* field = fieldForKey(fields, line.substr(0, colon));
        // A malformed value leaves the field empty, so a later line with the same key can still
        // fill it.
        if (field != nullptr && !field->has_value()) {
            *field = parseKilobyteValue(line.substr(colon + 1));
        }
    }
    return fields;
}

} // namespace

std::optional<ProcessInfo> parseProcessStat(std::string_view text) {
    const size_t open = text.find('(');
    const size_t close = text.rfind(')');
    // An open of at least 2 leaves room for one pid digit and the space before the parenthesis.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open || open < 2 ||
        text[open - 1] != ' ') {
        return std::nullopt;
    }
    const auto pid = parseWholeNumber<int32_t>(text.substr(0, open - 1));
    // After the name: " <state> <ppid>" and more fields or the end of the line.
    std::string_view rest = text.substr(close + 1);
    // The state must be a single character. For "42 (a b) S 1 0" the rest is " S 1 0", and
    // dropping three characters leaves "1 0", from which the parent pid 1 is read.
    if (!pid || *pid <= 0 || rest.size() < 4 || rest[0] != ' ' || rest[1] == ' ' || rest[2] != ' ') {
        return std::nullopt;
    }
    rest.remove_prefix(3);
    const auto parentPid = parseWholeNumber<int32_t>(rest.substr(0, rest.find_first_of(WHITE_SPACE)));
    // A parent pid of 0 is accepted, unlike a pid of 0.
    if (!parentPid) {
        return std::nullopt;
    }
    return ProcessInfo{*pid, *parentPid, std::string(text.substr(open + 1, close - open - 1))};
}

bool parseMemInfo(std::string_view text, MemoryStatus& status) {
    const MemInfoFields fields = collectMemInfoFields(text);
    if (!fields.memTotal || *fields.memTotal == 0) {
        return false;
    }
    // Built apart and copied at the end, so every field is set together.
    MemoryStatus parsed;
    parsed.totalPhys = *fields.memTotal;
    // Limiting this to the total keeps the subtraction for memoryLoad from wrapping below zero.
    parsed.availPhys = std::min(fields.memAvailable.value_or(fields.memFree.value_or(0)), parsed.totalPhys);
    parsed.totalPageFile = fields.swapTotal.value_or(0);
    parsed.availPageFile = std::min(fields.swapFree.value_or(0), parsed.totalPageFile);
    parsed.totalVirtual = saturatingAdd(parsed.totalPhys, parsed.totalPageFile);
    parsed.availVirtual = saturatingAdd(parsed.availPhys, parsed.availPageFile);
    // With 16 GB in total and 4 GB available, 12 of 16 is in use and the load is 75.
    parsed.memoryLoad = percentOf(parsed.totalPhys - parsed.availPhys, parsed.totalPhys);
    status = parsed;
    return true;
}

void parseKernelRelease(std::string_view release, OsVersion& version) {
    // Numbers are stored as they are found and parsing stops at the first gap: "5.x" sets major
    // alone and leaves the other two as the caller had them.
    uint32_t* parts[] = {&version.major, &version.minor, &version.build};
    for (size_t i = 0; i < std::size(parts); ++i) {
        if (i > 0) {
            if (release.empty() || release.front() != '.') {
                return;
            }
            release.remove_prefix(1);
        }
        const auto number = takeLeadingNumber(release);
        if (!number) {
            return;
        }
        *parts[i] = *number;
    }
}

std::string isoCodeOfLocaleName(std::string_view localeName) {
    // Without a separator find_first_of gives npos and the whole name is the language, so "C"
    // fails the length test below, and so does "POSIX".
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_.@"));
    const bool bLetters = std::all_of(language.begin(), language.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    if (!bLetters || language.size() < 2 || language.size() > 3) {
        return {};
    }
    std::string code(language);
    // Only ASCII letters reach this point, so the case is changed by arithmetic, independent of
    // the current C locale.
    std::transform(code.begin(), code.end(), code.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return code;
}

// The returned view refers to the caller's string, which must outlive it.
std::string_view effectiveMessageLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return {};
}

uint32_t hashMachineId(std::string_view fileText) {
    const std::string_view id = trim(fileText);
    if (id.empty()) {
        return 0;
    }
    uint32_t hash = FNV_OFFSET_BASIS;
    for (std::string_view part : {MACHINE_ID_SALT, id}) {
        for (char c : part) {
            // FNV-1a: xor first, then multiply, wrapping at 32 bits. The cast keeps bytes above
            // 127 from being sign-extended into the upper bits.
            hash = (hash ^ static_cast<uint8_t>(c)) * FNV_PRIME;
        }
    }
    // 0 means "no id"; a real id never reports it.
    return hash == 0 ? 1 : hash;
}

} // namespace platform::proc
