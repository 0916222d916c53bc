/*
 * Lists the running processes by walking the numeric folders of /proc and parsing each one's stat
 * file. A process whose file cannot be read or parsed is skipped.
 */
#include "ryx/platform/System.h"

#include "FileText.h"
#include "ProcParsing.h"

#include <algorithm>
#include <dirent.h>
#include <memory>

namespace platform {
namespace {

constexpr size_t STAT_MAX_BYTES = 4096;

// The empty name is tested first because all_of is true for an empty range.
bool isProcessFolderName(const char* name) {
    return name[0] != '\0' && std::all_of(name, name + std::char_traits<char>::length(name),
                                          [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::vector<ProcessInfo> listProcesses() {
    std::vector<ProcessInfo> processes;
    // The owner closes the folder on every return path; a unique_ptr does not call its deleter for
    // null.
    std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir("/proc"), closedir);
    if (!folder) {
        return processes;
    }
    while (const dirent* entry = readdir(folder.get())) {
        if (!isProcessFolderName(entry->d_name)) {
            continue;
        }
        // A process may end between listing and reading; it is then left out.
        const auto stat = readFileText(std::string("/proc/") + entry->d_name + "/stat", STAT_MAX_BYTES);
        if (auto process = stat ? proc::parseProcessStat(*stat) : std::nullopt) {
            processes.push_back(std::move(*process));
        }
    }
    return processes;
}

} // namespace platform
