#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class HttpRequest;

// The crash files of an earlier run in a folder, as the crash report sends them: the log copy, the
// minidump, the screenshot and the network traffic file, each a part named for its kind and carrying
// its base name (never the local path).
class CrashReportFiles {
  public:
    struct File {
        const char16_t* partName;
        std::u16string name;
    };
    // Far above any crash file the program writes.
    static constexpr size_t MAX_FILE_BYTES = 32 * 1024 * 1024;

    // In upload order.
    static std::array<File, 4> files();

    struct Added {
        std::vector<std::u16string> partNames;
        int64_t totalBytes = 0;
    };
    // Adds every crash file of the folder ("…/") that is a readable regular file; others are skipped
    // (and logged when they exist but cannot be read).
    static Added addTo(HttpRequest& request, const std::u16string& folder);
    // Deletes the crash files in the order log, screenshot, network traffic, minidump; missing ones
    // are ignored.
    static void deleteAll(const std::u16string& folder);
};
