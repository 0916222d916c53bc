#pragma once
#include <string>

namespace platform {

// Takes an exclusive lock on the file (created when missing) and keeps it for the rest of the
// process's life, so a second copy of the program can tell that one runs. The descriptor is closed on
// exec: programs started later (a web browser) never inherit the lock.
// True when this process holds the lock, now or from an earlier call; false when another process
// holds it. A file that cannot be opened or locked for another reason counts as no other copy.
bool acquireInstanceLock(const std::string& lockFilePath);

} // namespace platform
