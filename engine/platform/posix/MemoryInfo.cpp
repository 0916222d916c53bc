/*
 * Fills the memory status from /proc/meminfo, and returns false when the text cannot be read or
 * parsed.
 */
#include "ryx/platform/System.h"

#include "FileText.h"
#include "ProcParsing.h"

namespace platform {
namespace {

constexpr size_t MEMINFO_MAX_BYTES = 64 * 1024;

} // namespace

bool getMemoryStatus(MemoryStatus& status) {
    const auto text = readFileText("/proc/meminfo", MEMINFO_MAX_BYTES);
    return text && proc::parseMemInfo(*text, status);
}

} // namespace platform
