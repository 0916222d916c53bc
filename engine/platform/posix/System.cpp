/*
 * Answers questions about the program, user and machine from environment variables, the password
 * database, /proc and system calls. The text lookups return an empty string when they fail, except
 * getUserDataBase, which falls back to the current folder. Calls that report a too small buffer
 * are repeated with doubled sizes up to a shared limit. Parsing of the locale, release and machine
 * id is left to the proc functions.
 */
#include "ryx/platform/System.h"

#include "FileText.h"
#include "ProcParsing.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr size_t MACHINE_ID_MAX_BYTES = 4096;
// The limit itself is still tried: starting at 256, twelve doublings reach 1 << 20.
constexpr size_t PATH_BUFFER_LIMIT = 1 << 20;

const char* nonEmptyEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// A path of slashes alone becomes empty, which callers must allow for.
std::string withoutTrailingSeparators(std::string path) {
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// One field of the user's password entry, retried with a larger buffer while that is too small;
// empty when the user has no entry.
template <typename PickField> std::string passwordField(uid_t user, PickField pickField) {
    std::string buffer(1024, '\0');
    while (buffer.size() <= PATH_BUFFER_LIMIT) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // The entry's pointers refer into buffer, so the field is copied into the returned string
        // before buffer is destroyed.
        return found != nullptr && pickField(entry) != nullptr ? pickField(entry) : std::string();
    }
    return {};
}

std::string homeFolder() {
    if (const char* home = nonEmptyEnvironment("HOME")) {
        return home;
    }
    // Used when HOME is unset or empty; this looks up the real user, while getUserName asks for
    // the effective one.
    return passwordField(getuid(), [](const passwd& entry) { return entry.pw_dir; });
}

} // namespace

std::string getExecutablePath() {
    std::string buffer(256, '\0');
    while (buffer.size() <= PATH_BUFFER_LIMIT) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        // A full buffer may hold a cut-off path.
        if (static_cast<size_t>(length) < buffer.size()) {
            // readlink writes no terminator, so its returned length sets the size.
            buffer.resize(static_cast<size_t>(length));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
    return {};
}

std::string getUserDataBase() {
    // Relative values are invalid for the XDG base folders and are ignored.
    const char* dataHome = nonEmptyEnvironment("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        const std::string base = withoutTrailingSeparators(dataHome);
        // "/data/" gives "/data", while "/" was stripped to nothing and is put back.
        return base.empty() ? "/" : base;
    }
    const std::string home = homeFolder();
    if (home.empty()) {
        return ".";
    }
    // For a home of "/" the stripped part is empty and the result is "/.local/share".
    return withoutTrailingSeparators(home) + "/.local/share";
}

std::string getCurrentFolder() {
    std::string buffer(256, '\0');
    while (buffer.size() <= PATH_BUFFER_LIMIT) {
        if (getcwd(buffer.data(), buffer.size()) != nullptr) {
            // getcwd ends the path with a null character; the padding after it is cut off.
            buffer.resize(buffer.find('\0'));
            return buffer;
        }
        // Only ERANGE means the buffer was too small; with other errors a larger one would not
        // help.
        if (errno != ERANGE) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return {};
}

std::string getComputerName() {
    char name[HOST_NAME_MAX + 1] = {};
    // The last byte is withheld from the call and stays zero, so a cut-off name is still
    // terminated.
    if (gethostname(name, sizeof(name) - 1) != 0) {
        return {};
    }
    return name;
}

std::string getUserName() {
    std::string name = passwordField(geteuid(), [](const passwd& entry) { return entry.pw_name; });
    if (name.empty()) {
        if (const char* user = nonEmptyEnvironment("USER")) {
            name = user;
        }
    }
    return name;
}

std::string getUserLocaleIsoCode() {
    // Unset variables arrive as null, which effectiveMessageLocale skips.
    return proc::isoCodeOfLocaleName(
        proc::effectiveMessageLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
}

uint32_t getMachineId() {
    const auto text = readFileText("/etc/machine-id", MACHINE_ID_MAX_BYTES);
    // 0 stands for both an unreadable file and an empty id.
    return text ? proc::hashMachineId(*text) : 0;
}

bool getOsVersion(OsVersion& version) {
    utsname names{};
    if (uname(&names) != 0) {
        return false;
    }
    // Filled apart, so the caller's record stays untouched when uname fails.
    OsVersion found;
    found.systemName = names.sysname;
    found.release = names.release;
    found.details = names.version;
    proc::parseKernelRelease(found.release, found);
    version = found;
    return true;
}

} // namespace platform
