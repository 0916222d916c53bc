// Mounts the input as an archive and reads every entry it lists.

#include "FuzzSupport.h"
#include "io/FileManager.h"
#include "io/Stream.h"
#include "util/StringUtils.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The input goes to a file of this process, removed when the run ends.
struct ScratchFile {
    ScratchFile() : path("/tmp/ryx-wad-fuzz-" + std::to_string(getpid()) + ".dat") {}
    ~ScratchFile() { std::remove(path.c_str()); }
    const std::string path;
};

const std::string& scratchPath() {
    static const ScratchFile file;
    return file.path;
}

bool writeScratchFile(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void readEveryEntry(FileManager& files) {
    for (const auto& [name, entry] : files.wadTable) {
        int32_t size = 0;
        const std::unique_ptr<Stream> stream = files.open(name, &size);
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        // Mounting checked that every entry lies inside the file, so its bytes are all there.
        if (stream->read(bytes.data(), size) != size) {
            __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool sinkInstalled = (installThrowingFatalErrorSink(), true);
    (void)sinkInstalled;
    if (!writeScratchFile(data, size)) {
        return 0;
    }
    try {
        FileManager files;
        files.useWad(utf8ToWide(scratchPath()));
        readEveryEntry(files);
    } catch (const FatalError&) {
        // A damaged archive is reported, never read past.
    }
    return 0;
}
