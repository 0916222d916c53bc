/*
 * Logs the operating system, memory figures and process tree. It also fills Ryx::osName, which
 * RyxTimer::waitMilliseconds reads to choose how it waits, so the dump has an effect beyond the
 * log.
 */
#include "core/Logger.h"
#include "core/Ryx.h"
#include "core/RyxProcessEntry.h"

#include <ryx/platform/System.h>

namespace {

constexpr const char16_t* DUMP = u"Ryx::dumpSystemInfo";

void dumpOperatingSystem(std::u16string& osName) {
    platform::OsVersion version;
    // When the query fails, osName keeps its earlier value, and that value is logged.
    if (platform::getOsVersion(version)) {
        osName = utf8ToWide(version.systemName);
    }
    RYX_LOG_AS(DUMP, u"Operating system version : %s", osName);
    RYX_LOG_AS(DUMP, u"dwMajorVersion: %08x", version.major);
    RYX_LOG_AS(DUMP, u"dwMinorVersion: %08x", version.minor);
    RYX_LOG_AS(DUMP, u"dwBuildNumber: %08x", version.build);
    RYX_LOG_AS(DUMP, u"szCSDVersion: %s", utf8ToWide(version.details));
}

void dumpMemory() {
    platform::MemoryStatus memory;
    platform::getMemoryStatus(memory);
    RYX_LOG_AS(DUMP, u"Memory information:");
    RYX_LOG_AS(DUMP, u"dwMemoryLoad: %d", memory.memoryLoad);
    // Kilobytes in 64 bits: machines with more than 2 TB print whole figures too.
    RYX_LOG_AS(DUMP, u"dwTotalPhys: %I64uK", memory.totalPhys >> 10);
    // The shift by 10 divides bytes by 1024, dropping the remainder: 8,589,934,592 bytes print as
    // 8388608K.
    RYX_LOG_AS(DUMP, u"dwAvailPhys: %I64uK", memory.availPhys >> 10);
    RYX_LOG_AS(DUMP, u"dwTotalPageFile: %I64uK", memory.totalPageFile >> 10);
    RYX_LOG_AS(DUMP, u"dwAvailPageFile: %I64uK", memory.availPageFile >> 10);
    RYX_LOG_AS(DUMP, u"dwTotalVirtual: %I64uK", memory.totalVirtual >> 10);
    RYX_LOG_AS(DUMP, u"dwAvailVirtual: %I64uK", memory.availVirtual >> 10);
}

}  // namespace

void Ryx::dumpSystemInfo() {
    dumpOperatingSystem(osName);
    dumpMemory();
    RYX_LOG(u"Process tree:");
    // The temporary tree lives until the end of this statement, so it outlasts the whole recursive
    // dump.
    RyxProcessEntry::buildTree(platform::listProcesses())->dump(u"");
}
