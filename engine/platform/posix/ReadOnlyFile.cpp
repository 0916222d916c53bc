/*
 * Holds a descriptor of a regular file and reads from it at explicit offsets, without a shared
 * file position.
 */
#include "ryx/platform/ReadOnlyFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

ReadOnlyFile::~ReadOnlyFile() {
    if (descriptor >= 0) {
        close(descriptor);
    }
}

bool ReadOnlyFile::open(const std::string& path) {
    const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (opened < 0) {
        return false;
    }
    struct stat status {};
    // Folders and devices can be opened too, but their size does not describe readable content.
    if (fstat(opened, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(opened);
        return false;
    }
    // The previous file is closed only after the new one has passed its checks, so a failed open
    // keeps it.
    if (descriptor >= 0) {
        close(descriptor);
    }
    descriptor = opened;
    length = status.st_size;
    return true;
}

int64_t ReadOnlyFile::readAt(int64_t offset, void* target, int64_t count) const {
    if (descriptor < 0 || offset < 0 || count <= 0) {
        return 0;
    }
    auto* bytes = static_cast<uint8_t*>(target);
    int64_t done = 0;
    // pread may deliver less than asked, so it repeats until done; the end of the file or an error
    // gives a short count.
    while (done < count) {
        const ssize_t n = pread(descriptor, bytes + done, static_cast<size_t>(count - done), offset + done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += n;
    }
    return done;
}

}  // namespace platform
