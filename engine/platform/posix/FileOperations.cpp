#include "ryx/platform/System.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr mode_t DEFAULT_FOLDER_MODE = 0777; // narrowed by the umask
constexpr mode_t PERMISSION_BITS = 0777;
constexpr int TEMPORARY_NAME_ATTEMPTS = 100;

// Closes its descriptor when it goes out of scope.
class ScopedDescriptor {
  public:
    explicit ScopedDescriptor(int descriptor) : descriptor(descriptor) {}
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
    ~ScopedDescriptor() { closeNow(); }

    int get() const { return descriptor; }
    bool isOpen() const { return descriptor >= 0; }
    // True when the descriptor was open and closed without error (a late write error shows here).
    bool closeNow() {
        const bool bClosed = descriptor >= 0 && close(descriptor) == 0;
        descriptor = -1;
        return bClosed;
    }

  private:
    int descriptor;
};

bool writeAll(int descriptor, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = write(descriptor, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool copyContents(int input, int output) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = read(input, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return count == 0;
        }
        if (!writeAll(output, buffer, static_cast<size_t>(count))) {
            return false;
        }
    }
}

// A new file beside the target, so renaming it over the target stays on one file system.
int createTemporaryBeside(const std::string& target, mode_t mode, std::string& temporaryPath) {
    static std::atomic<unsigned> sequence{0};
    for (int attempt = 0; attempt < TEMPORARY_NAME_ATTEMPTS; ++attempt) {
        temporaryPath = target + ".copy-" + std::to_string(getpid()) + "-" + std::to_string(sequence++);
        const int descriptor = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

} // namespace

bool createFolder(const std::string& path) {
    return mkdir(path.c_str(), DEFAULT_FOLDER_MODE) == 0;
}

// The copy goes to a temporary file that replaces the target only when complete, so a failure
// leaves the old target as it was (and copying a file onto itself keeps its content).
bool copyFile(const std::string& source, const std::string& target) {
    ScopedDescriptor input(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat sourceInfo {};
    if (!input.isOpen() || fstat(input.get(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) {
        return false;
    }
    std::string temporaryPath;
    ScopedDescriptor output(
        createTemporaryBeside(target, sourceInfo.st_mode & PERMISSION_BITS, temporaryPath));
    if (!output.isOpen()) {
        return false;
    }
    const bool bWritten = copyContents(input.get(), output.get()) && fsync(output.get()) == 0;
    const bool bClosed = output.closeNow();
    if (bWritten && bClosed && std::rename(temporaryPath.c_str(), target.c_str()) == 0) {
        return true;
    }
    unlink(temporaryPath.c_str());
    return false;
}

bool replaceFile(const std::string& source, const std::string& target) {
    return std::rename(source.c_str(), target.c_str()) == 0;
}

bool syncFile(const std::string& path) {
    ScopedDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return file.isOpen() && fsync(file.get()) == 0 && file.closeNow();
}

bool removeFile(const std::string& path) {
    return unlink(path.c_str()) == 0;
}

} // namespace platform
