/*
 * Feeds fixed strings to the parsers for process lines, memory figures, kernel releases, locale
 * names and machine ids, so the results do not depend on the machine that runs the tests. Tables
 * of inputs and expected values drive the loops, and the input is streamed into the failure
 * message to show which row broke. Failure looks different from parser to parser: an empty
 * optional for a process line, false with the caller's record unchanged for memory, zeros for a
 * kernel release, an empty string for a locale name.
 */
#include "platform/posix/ProcParsing.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace platform::proc;

constexpr uint64_t KILOBYTE = 1024;
// Largest kB count whose size in bytes still fits 64 bits: (2^64 - 1) / 1024 rounds down to 2^54 -
// 1. One more, times 1024, would wrap to 0.
constexpr uint64_t MAX_KILOBYTES = std::numeric_limits<uint64_t>::max() / KILOBYTE;

// A name may itself hold spaces and parentheses, so it spans from the first '(' to the last ')'
// and the later fields are read from there. In "88 (a) b) c) R 9 0 0" that gives the name "a) b)
// c" and the parent 9; stopping at the first ')' would give "a" and lose the parent. An empty name
// and a parent of 0 are accepted.
TEST(PlatformProcParsingTest, ProcessStatNamesRunToTheLastParenthesis) {
    struct Case {
        const char* text;
        int32_t pid;
        int32_t parentPid;
        const char* exeName;
    };
    const Case cases[] = {
        {"1234 (bash) S 1 1234 1234 34816 1234 4194560\n", 1234, 1, "bash"},
        {"77 ((my) prog) S 5 77 77 0", 77, 5, "(my) prog"},
        {"88 (a) b) c) R 9 0 0", 88, 9, "a) b) c"},
        {"90 (two words) Z 3\n", 90, 3, "two words"},
        {"1 (init) S 0 1 1", 1, 0, "init"},
        {"5 () S 2", 5, 2, ""},
    };
    for (const Case& c : cases) {
        const auto process = parseProcessStat(c.text);
        // Leaves the test when there is no value, because the checks below dereference the
        // optional.
        ASSERT_TRUE(process.has_value()) << c.text;
        EXPECT_EQ(process->pid, c.pid) << c.text;
        EXPECT_EQ(process->parentPid, c.parentPid) << c.text;
        EXPECT_EQ(process->exeName, c.exeName) << c.text;
    }
}

// The rows pin the rules for the line: it starts with a pid above zero that fits 32 bits, single
// spaces separate the fields, and the parent is present, not negative and free of trailing
// letters. In ")12 (x S 1" the last ')' stands before the '(', so searching for both is not
// enough; their order counts too.
TEST(PlatformProcParsingTest, MalformedProcessStatIsRejected) {
    const char* malformed[] = {
        "",
        "abc",
        "12 bash S 1",
        "12 (bash S 1",
        "(bash) S 1",
        " (bash) S 1",
        "12(bash) S 1",
        "-5 (x) S 1",
        "0 (x) S 1",
        "12 (x)",
        "12 (x) S",
        "12 (x) S ",
        "12 (x)  S 1",
        "12 (x) S -1",
        "12 (x) S 1a",
        ")12 (x S 1",
        "x12 (x) S 1",
        "99999999999 (x) S 1",
        "12 (x) S 99999999999",
    };
    for (const char* text : malformed) {
        EXPECT_FALSE(parseProcessStat(text).has_value()) << '"' << text << '"';
    }
}

// MemAvailable wins over MemFree when both are there. The virtual figures are memory plus swap,
// 16000000 + 2000000 and 4000000 + 1500000 kB, and the load is the used share in percent: 12000000
// of 16000000 is 75.
TEST(PlatformProcParsingTest, MemInfoGivesBytesAndLoad) {
    const char* text = "MemTotal:       16000000 kB\n"
                       "MemFree:         1000000 kB\n"
                       "MemAvailable:    4000000 kB\n"
                       "Buffers:          200000 kB\n"
                       "SwapCached:            0 kB\n"
                       "SwapTotal:       2000000 kB\n"
                       "SwapFree:        1500000 kB\n"
                       "HugePages_Total:       0\n";
    platform::MemoryStatus status;
    ASSERT_TRUE(parseMemInfo(text, status));
    EXPECT_EQ(status.totalPhys, 16000000 * KILOBYTE);
    EXPECT_EQ(status.availPhys, 4000000 * KILOBYTE);
    EXPECT_EQ(status.totalPageFile, 2000000 * KILOBYTE);
    EXPECT_EQ(status.availPageFile, 1500000 * KILOBYTE);
    EXPECT_EQ(status.totalVirtual, 18000000 * KILOBYTE);
    EXPECT_EQ(status.availVirtual, 5500000 * KILOBYTE);
    EXPECT_EQ(status.memoryLoad, 75u);
}

// A line that cannot be read counts as absent and does not end the parse. MemAvailable has no
// number here, so MemFree supplies the 250 kB and the load is 750 of 1000, or 75. The last line
// also shows that no closing newline is needed.
TEST(PlatformProcParsingTest, MemInfoSkipsMalformedLinesAndFallsBackToMemFree) {
    const char* text = "garbage without colon\n"
                       "MemAvailable: lots kB\n"
                       "SwapTotal: 12 MB\n"
                       "SwapFree: -4 kB\n"
                       ":\n"
                       "MemTotal: 1000 kB\n"
                       "MemFree: 250 kB";
    platform::MemoryStatus status;
    ASSERT_TRUE(parseMemInfo(text, status));
    EXPECT_EQ(status.totalPhys, 1000 * KILOBYTE);
    EXPECT_EQ(status.availPhys, 250 * KILOBYTE);
    EXPECT_EQ(status.totalPageFile, 0u);
    EXPECT_EQ(status.availPageFile, 0u);
    EXPECT_EQ(status.memoryLoad, 75u);
}

TEST(PlatformProcParsingTest, MemInfoWithoutUsableTotalLeavesTheRecordAlone) {
    const char* texts[] = {
        "",
        "MemFree: 100 kB\nMemAvailable: 100 kB\n",
        "MemTotal: 0 kB\n",
        "MemTotal: 99999999999999999999999 kB\n",
        "MemTotal: 18014398509481984 kB\n", // one past what 64 bits hold in bytes
        "MemTotal: 1000\n",
    };
    for (const char* text : texts) {
        // A new record for each text, so that the 42 and the zero total can only survive if the
        // failing call wrote nothing.
        platform::MemoryStatus status;
        status.memoryLoad = 42;
        EXPECT_FALSE(parseMemInfo(text, status)) << text;
        EXPECT_EQ(status.memoryLoad, 42u) << text;
        EXPECT_EQ(status.totalPhys, 0u) << text;
    }
}

// The kB counts are the largest that convert to bytes, so trouble can only come from later sums
// and products. Memory plus swap passes 64 bits and must stop at the maximum instead of wrapping
// to a small number.
TEST(PlatformProcParsingTest, HugeMemInfoValuesNeitherOverflowNorWrap) {
    const std::string half = std::to_string(MAX_KILOBYTES / 2);
    const std::string text = "MemTotal: " + std::to_string(MAX_KILOBYTES) + " kB\nMemAvailable: " + half +
                             " kB\nSwapTotal: " + std::to_string(MAX_KILOBYTES) +
                             " kB\nSwapFree: " + std::to_string(MAX_KILOBYTES) + " kB\n";
    platform::MemoryStatus status;
    ASSERT_TRUE(parseMemInfo(text, status));
    EXPECT_EQ(status.totalPhys, MAX_KILOBYTES * KILOBYTE);
    EXPECT_EQ(status.totalVirtual, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(status.availVirtual, std::numeric_limits<uint64_t>::max());
    // About 2^63 bytes are in use, and multiplying that by 100 in 64 bits would overflow. The
    // percentage has to be worked out another way and still give 50.
    EXPECT_EQ(status.memoryLoad, 50u);
}

// Without the cap, total minus available would be 100 - 500 in unsigned arithmetic and wrap to a
// huge used amount. Swap is capped in the same way, 20 kB down to 10.
TEST(PlatformProcParsingTest, AvailableMemoryAboveTheTotalIsCapped) {
    platform::MemoryStatus status;
    ASSERT_TRUE(
        parseMemInfo("MemTotal: 100 kB\nMemAvailable: 500 kB\nSwapTotal: 10 kB\nSwapFree: 20 kB\n", status));
    EXPECT_EQ(status.availPhys, 100 * KILOBYTE);
    EXPECT_EQ(status.availPageFile, 10 * KILOBYTE);
    EXPECT_EQ(status.memoryLoad, 0u);
}

TEST(PlatformProcParsingTest, KernelReleaseGivesItsLeadingNumbers) {
    struct Case {
        const char* release;
        uint32_t major, minor, build;
    };
    const Case cases[] = {
        {"6.1.0-18-amd64", 6, 1, 0},
        {"5.15", 5, 15, 0},
        {"3.10.0-1160.el7", 3, 10, 0},
        {"6.1.7.9", 6, 1, 7},
        {"6", 6, 0, 0},
        {"6.x.3", 6, 0, 0},
        {"", 0, 0, 0},
        {"abc", 0, 0, 0},
        {"4.99999999999.1", 4, 0, 0},
        {"99999999999.1.2", 0, 0, 0},
        {"-6.1.0", 0, 0, 0},
    };
    for (const Case& c : cases) {
        platform::OsVersion version;
        parseKernelRelease(c.release, version);
        EXPECT_EQ(version.major, c.major) << c.release;
        EXPECT_EQ(version.minor, c.minor) << c.release;
        EXPECT_EQ(version.build, c.build) << c.release;
    }
}

// The code is the run of letters before '_', '.' or '@', in lower case. Two or three letters pass;
// "deutsch" is too long, "d1" holds a digit, and C and POSIX name no language.
TEST(PlatformProcParsingTest, LocaleNamesGiveTheirLanguageCode) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"}, {"en_US", "en"}, {"fr", "fr"},    {"sr@latin", "sr"}, {"ast_ES.UTF-8", "ast"},
        {"PT_br", "pt"},       {"C", ""},       {"C.UTF-8", ""}, {"POSIX", ""},      {"", ""},
        {"deutsch", ""},       {"d1_DE", ""},   {"_DE", ""},
    };
    for (const auto& [name, code] : cases) {
        EXPECT_EQ(isoCodeOfLocaleName(name), code) << name;
    }
}

// Null and empty both mean unset. "C" is a real choice, though, and stops the search even when a
// later argument names a language.
TEST(PlatformProcParsingTest, FirstNonEmptyLocaleVariableDecides) {
    EXPECT_EQ(effectiveMessageLocale("C", "de_DE", "fr_FR"), "C");
    EXPECT_EQ(effectiveMessageLocale("", "de_DE", "fr_FR"), "de_DE");
    EXPECT_EQ(effectiveMessageLocale(nullptr, nullptr, "fr_FR"), "fr_FR");
    EXPECT_EQ(effectiveMessageLocale(nullptr, "", ""), "");
}

TEST(PlatformProcParsingTest, MachineIdIsASaltedHashOfTheTrimmedId) {
    constexpr uint32_t SALTED_HASH = 0xa7555d44u;   // FNV-1a of "Frostvale/" + the id
    constexpr uint32_t UNSALTED_HASH = 0x86d04db5u; // FNV-1a of the id alone
    const char* id = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(hashMachineId(id), SALTED_HASH);
    EXPECT_EQ(hashMachineId(std::string(id) + "\n"), SALTED_HASH);
    EXPECT_EQ(hashMachineId(std::string(" \t") + id + "\r\n"), SALTED_HASH);
    EXPECT_NE(hashMachineId(id), UNSALTED_HASH);
    EXPECT_NE(hashMachineId("0123456789abcdef0123456789abcdee"), SALTED_HASH);

    // Nothing left after trimming gives 0 and not the hash of the bare salt, so 0 can stand for no
    // id.
    EXPECT_EQ(hashMachineId(""), 0u);
    EXPECT_EQ(hashMachineId(" \n\t"), 0u);
}

} // namespace
