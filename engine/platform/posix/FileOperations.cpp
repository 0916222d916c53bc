#include "ryx/platform/System.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr mode_t DEFAULT_FOLDER_MODE = 0777; // narrowed by the umask
constexpr mode_t DEFAULT_FILE_MODE = 0666;   // narrowed by the umask
constexpr mode_t PERMISSION_BITS = 0777;
constexpr int TEMPORARY_NAME_ATTEMPTS = 100;
// Temporary files are named "<target>" TEMPORARY_INFIX "<process id>-<number>".
constexpr const char* TEMPORARY_INFIX = ".tmp-";
constexpr size_t READ_CHUNK = 64 * 1024;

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

// A new file beside the target, so renaming it over the target stays on one file system. The name
// holds the process id and a number of this process: no two writers, in one process or in two, share it.
int createTemporaryBeside(const std::string& target, mode_t mode, std::string& temporaryPath) {
    static std::atomic<unsigned> sequence{0};
    for (int attempt = 0; attempt < TEMPORARY_NAME_ATTEMPTS; ++attempt) {
        temporaryPath =
            target + TEMPORARY_INFIX + std::to_string(getpid()) + "-" + std::to_string(sequence++);
        const int descriptor = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool allDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The id of the process that wrote this temporary file of ours; 0 when the name is not of our pattern.
pid_t temporaryFileWriter(const std::string& name) {
    const size_t infix = name.rfind(TEMPORARY_INFIX);
    if (infix == std::string::npos || infix == 0) {
        return 0;
    }
    const std::string suffix = name.substr(infix + std::strlen(TEMPORARY_INFIX));
    const size_t dash = suffix.find('-');
    if (dash == std::string::npos || !allDigits(suffix.substr(0, dash)) ||
        !allDigits(suffix.substr(dash + 1)) || dash > 9) {
        return 0;
    }
    return static_cast<pid_t>(std::stol(suffix.substr(0, dash)));
}

bool isProcessRunning(pid_t process) {
    return process == getpid() || kill(process, 0) == 0 || errno == EPERM;
}

bool readAll(int descriptor, std::vector<uint8_t>& content, size_t maxBytes) {
    content.clear();
    for (;;) {
        const size_t used = content.size();
        content.resize(used + READ_CHUNK);
        const ssize_t count = read(descriptor, content.data() + used, READ_CHUNK);
        if (count < 0 && errno == EINTR) {
            content.resize(used);
            continue;
        }
        content.resize(used + static_cast<size_t>(count < 0 ? 0 : count));
        if (count <= 0) {
            return count == 0;
        }
        // The file grew while it was read.
        if (content.size() > maxBytes) {
            return false;
        }
    }
}

// The file that a link at the path leads to, so that replacing it keeps the link; the path itself when
// it is no link or leads nowhere.
std::string linkedFile(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) {
        return path;
    }
    std::string target(resolved);
    std::free(resolved);
    return target;
}

// The descriptor, blocking again, as a C library file of the mode; closed when that fails.
std::FILE* blockingFile(int descriptor, const char* mode) {
    const int flags = fcntl(descriptor, F_GETFL);
    std::FILE* file =
        flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0 ? fdopen(descriptor, mode) : nullptr;
    if (!file) {
        const int error = errno;
        close(descriptor);
        errno = error;
    }
    return file;
}

} // namespace

bool createFolder(const std::string& path) {
    return mkdir(path.c_str(), DEFAULT_FOLDER_MODE) == 0;
}

bool createFolders(const std::string& path, std::string* failure) {
    // Each level from the top down; a level that exists already is passed.
    for (size_t separator = path.find('/', 1);; separator = path.find('/', separator + 1)) {
        const std::string level = path.substr(0, separator);
        if (!level.empty() && mkdir(level.c_str(), DEFAULT_FOLDER_MODE) != 0 && errno != EEXIST) {
            if (failure) {
                *failure = "'" + level + "': " + std::strerror(errno);
            }
            return false;
        }
        if (separator == std::string::npos) {
            break;
        }
    }
    if (!isFolder(path)) {
        if (failure) {
            *failure = "'" + path + "' is not a folder";
        }
        return false;
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size) {
    const std::string target = linkedFile(path);
    struct stat targetInfo {};
    const mode_t mode =
        stat(target.c_str(), &targetInfo) == 0 ? targetInfo.st_mode & PERMISSION_BITS : DEFAULT_FILE_MODE;
    std::string temporaryPath;
    ScopedDescriptor output(createTemporaryBeside(target, mode, temporaryPath));
    if (!output.isOpen()) {
        return false;
    }
    const bool bWritten =
        writeAll(output.get(), static_cast<const char*>(data), size) && fsync(output.get()) == 0;
    const bool bClosed = output.closeNow();
    if (bWritten && bClosed && std::rename(temporaryPath.c_str(), target.c_str()) == 0) {
        return true;
    }
    unlink(temporaryPath.c_str());
    return false;
}

void failWritesBeyondFileSizeLimit() {
    ::signal(SIGXFSZ, SIG_IGN);
}

void removeStaleTemporaryFiles(const std::string& folder) {
    DIR* directory = opendir(folder.c_str());
    if (!directory) {
        return;
    }
    while (const dirent* entry = readdir(directory)) {
        const pid_t writer = temporaryFileWriter(entry->d_name);
        if (writer > 0 && !isProcessRunning(writer)) {
            unlinkat(dirfd(directory), entry->d_name, 0);
        }
    }
    closedir(directory);
}

FileReadStatus readRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& content) {
    // Not blocking: opening a pipe for reading would wait for a writer.
    ScopedDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.isOpen()) {
        return errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Failed;
    }
    struct stat info {};
    if (fstat(file.get(), &info) != 0) {
        return FileReadStatus::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        return FileReadStatus::NotRegular;
    }
    if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > maxBytes) {
        return FileReadStatus::TooLarge;
    }
    return readAll(file.get(), content, maxBytes) ? FileReadStatus::Read : FileReadStatus::Failed;
}

std::FILE* openFileForReading(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return descriptor < 0 ? nullptr : blockingFile(descriptor, "rb");
}

std::FILE* openRegularFileForWriting(const std::string& path) {
    // Not blocking: opening a pipe for writing would wait for a reader.
    const int descriptor =
        open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, DEFAULT_FILE_MODE);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        errno = ENXIO;
        return nullptr;
    }
    return blockingFile(descriptor, "wb");
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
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

bool renameWithoutReplacing(const std::string& source, const std::string& target) {
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without the flag: a hard link fails on an existing target as well.
    return link(source.c_str(), target.c_str()) == 0 && unlink(source.c_str()) == 0;
}

bool syncFile(const std::string& path) {
    ScopedDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return file.isOpen() && fsync(file.get()) == 0 && file.closeNow();
}

bool removeFile(const std::string& path) {
    return unlink(path.c_str()) == 0;
}

} // namespace platform
