#pragma once
#include "ryx/platform/System.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Parsers of the texts that /proc, /etc and the environment provide, kept apart from the reading so
// they can be tested on fixed texts. Every input is untrusted: malformed text is rejected, never trusted.
namespace platform::proc {

// One /proc/<pid>/stat line, "pid (comm) state ppid ...". The name runs from the first '(' to the
// last ')', as names may contain parentheses and spaces. Empty when the line is malformed.
std::optional<ProcessInfo> parseProcessStat(std::string_view text);

// /proc/meminfo ("Key:   value kB" lines). False, with the record untouched, when MemTotal is missing,
// zero or malformed; other missing fields count as zero (MemAvailable falls back to MemFree).
bool parseMemInfo(std::string_view text, MemoryStatus& status);

// The leading "major.minor.build" numbers of a kernel release such as "6.1.0-18-amd64"; the numbers
// that are absent or out of range stay zero.
void parseKernelRelease(std::string_view release, OsVersion& version);

// ISO 639 code of a locale name: "de_DE.UTF-8" -> "de"; empty for "C", "POSIX" and anything that
// does not start with a two- or three-letter language code.
std::string isoCodeOfLocaleName(std::string_view localeName);

// The locale that decides message language: the first non-empty of LC_ALL, LC_MESSAGES and LANG
// (any may be null). Empty when all are unset or empty.
std::string_view effectiveMessageLocale(const char* lcAll, const char* lcMessages, const char* lang);

// Hash of the machine-id file's text (surrounding white space ignored) salted with an application
// constant, so the raw id never leaves the machine. 0 when the id is empty, never 0 otherwise.
uint32_t hashMachineId(std::string_view fileText);

} // namespace platform::proc
