#pragma once
#include <string>

namespace platform {

enum class InstanceLockState {
    // This process holds the lock, now or from an earlier call.
    Held,
    // Another process holds it: another copy of the program runs.
    HeldElsewhere,
    // The lock file cannot be opened or locked for another reason: nobody can tell.
    Unavailable,
};

// Takes an exclusive lock on the file (created when missing) and keeps it for the rest of the
// process's life, so a second copy of the program can tell that one runs. The descriptor is closed on
// exec: programs started later (a web browser) never inherit the lock.
InstanceLockState acquireInstanceLock(const std::string& lockFilePath);

} // namespace platform
