#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Stand-ins for the kernel32, advapi32 and shell32 services the engine uses.
// Paths and names are UTF-8 here; the engine converts them to its wide strings.
namespace platform {

// Full path of the running executable (from /proc/self/exe); empty when unknown.
std::string getExecutablePath();

// Base folder of per-user application data: $XDG_DATA_HOME, or ~/.local/share when
// that is empty or unset. No trailing separator; "." when neither can be found.
std::string getUserDataBase();

// The process's current working folder; empty when it cannot be read.
std::string getCurrentFolder();

// Creates one folder level with the user's default permissions.
// True when it was created; false when it exists already or cannot be made.
bool createFolder(const std::string& path);

// Creates the folder and every missing folder above it (as mkdir -p does), each with the user's
// default permissions. True when the path is a folder afterwards; otherwise false, with the reason in
// failure when given.
bool createFolders(const std::string& path, std::string* failure = nullptr);

// Writes a new temporary file beside the target under a name no other writer uses
// ("<target>.tmp-<process>-<number>"), forces it to the disk and renames it over the target, so a
// reader sees the old or the new file whole. The target keeps its permissions. A link at the path is
// followed: the file it leads to is replaced, beside it, and the link stays. False on any failure; the
// target is then unchanged and the temporary file removed.
bool writeFileAtomically(const std::string& path, const void* data, size_t size);

// Makes a write past the process's file size limit (RLIMIT_FSIZE) fail like a full disk, with
// EFBIG, instead of ending the process with SIGXFSZ: the log stops growing and a save that does not
// fit keeps the previous file, while the program goes on and saves what fits.
void failWritesBeyondFileSizeLimit();

// Removes the temporary files of writeFileAtomically and copyFile in the folder that a process which
// no longer runs left behind (killed in the middle of a save).
void removeStaleTemporaryFiles(const std::string& folder);

// Opens a file for reading as the C library's mode "rb" does, without waiting: a pipe opens at once
// instead of waiting for a writer (and then reads as empty). nullptr with errno when it does not open.
std::FILE* openFileForReading(const std::string& path);

// Opens a file for writing as the C library's mode "wb" does (created with the user's default
// permissions, or emptied), without waiting: anything but a regular file at the path (a pipe, a folder,
// a device) is left unopened, nullptr with errno set, so a pipe without a reader cannot hold up the
// writer. The caller closes the file with fclose.
std::FILE* openRegularFileForWriting(const std::string& path);

enum class FileReadStatus { Read, Missing, NotRegular, TooLarge, Failed };

// Reads a regular file of at most maxBytes whole. Anything else (a folder, a pipe, a device) is not
// opened for reading, so it can neither block nor flood the reader.
FileReadStatus readRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& content);

// True when the path names a regular file (after following links): not a folder, pipe or device.
bool isRegularFile(const std::string& path);

// Copies a file, replacing the target. False on any failure.
bool copyFile(const std::string& source, const std::string& target);

// Renames a file over another one atomically (the target is replaced).
bool replaceFile(const std::string& source, const std::string& target);

// Renames a file to a name that must not exist yet; an existing target is never replaced. False
// when the target exists or the rename fails.
bool renameWithoutReplacing(const std::string& source, const std::string& target);

// Forces a written file's data to the disk (fsync). False when it cannot be opened or synced.
bool syncFile(const std::string& path);

// Deletes a file; false when it did not exist or cannot be removed.
bool removeFile(const std::string& path);

std::string getComputerName();
std::string getUserName();

// ISO 639 language code of the user's locale from LC_ALL / LC_MESSAGES / LANG; empty when unknown.
std::string getUserLocaleIsoCode();

// Stable 32-bit machine id: a hash of /etc/machine-id with an application constant; 0 when missing.
uint32_t getMachineId();

struct OsVersion {
    std::string systemName;  // uname sysname, e.g. "Linux"
    std::string release;     // uname release, e.g. "6.1.0-18-amd64"
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
    std::string details;     // uname version text
};
// False when uname fails (the record stays zeroed).
bool getOsVersion(OsVersion& version);

struct MemoryStatus {
    uint32_t memoryLoad = 0;  // percent of physical memory in use
    uint64_t totalPhys = 0;   // bytes
    uint64_t availPhys = 0;
    uint64_t totalPageFile = 0;
    uint64_t availPageFile = 0;
    uint64_t totalVirtual = 0;
    uint64_t availVirtual = 0;
};
// False when /proc/meminfo cannot be read (the record stays zeroed).
bool getMemoryStatus(MemoryStatus& status);

struct ProcessInfo {
    int32_t pid = 0;
    int32_t parentPid = 0;
    std::string exeName;
};
// Every running process in /proc order; empty when /proc cannot be read.
std::vector<ProcessInfo> listProcesses();

// Opens a web address or document with xdg-open (argument vector, no shell).
// False (after nothing was started) when it cannot be spawned.
bool openUrl(const std::string& url);

// Shows an error message and returns when it is closed: through the presenter that the window
// backend installed (an SDL message box while SDL video is up with a display), else on stderr.
// FROSTVALE_NONINTERACTIVE_ERRORS set in the environment always sends the text to stderr.
void showErrorBox(const std::string& caption, const std::string& text);

// The window backend installs its message box here; it returns false when it could not show it.
using ErrorBoxPresenter = bool (*)(const std::string& caption, const std::string& text);
void setErrorBoxPresenter(ErrorBoxPresenter presenter);

}  // namespace platform
