#include "ryx/platform/System.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

constexpr int FIRST_NON_STANDARD_DESCRIPTOR = 3;

// The child gets a clean start: no descriptors of ours beyond the standard three (a lock file or a
// socket must not outlive the game in a browser), no blocked signals and SIGPIPE at its default.
class SpawnSettings {
  public:
    SpawnSettings() {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclosefrom_np(&actions, FIRST_NON_STANDARD_DESCRIPTOR);
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigaddset(&signals, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
    ~SpawnSettings() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

void reapInBackground(pid_t child) {
    try {
        std::thread([child] {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the child stays a zombie until the game exits; it was still started.
    }
}

} // namespace

bool openUrl(const std::string& url) {
    // A leading '-' would reach xdg-open as an option rather than an address.
    if (url.empty() || url.front() == '-') {
        return false;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    SpawnSettings settings;
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), &settings.actions, &settings.attributes, arguments, environ) !=
        0) {
        return false;
    }
    reapInBackground(child);
    return true;
}

} // namespace platform
