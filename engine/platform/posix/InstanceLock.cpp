/*
 * Keeps one exclusive flock per process in a static record; the lock lasts as long as its
 * descriptor stays open.
 */
#include "ryx/platform/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr mode_t LOCK_FILE_MODE = 0600;

struct HeldLock {
    std::string path;
    int descriptor = -1;
};

HeldLock& heldLock() {
    static HeldLock lock;
    return lock;
}

} // namespace

InstanceLockState acquireInstanceLock(const std::string& lockFilePath) {
    HeldLock& held = heldLock();
    // A second open of the same path would conflict with our own flock and look like another
    // holder, so a repeat request ends here.
    if (held.descriptor >= 0 && held.path == lockFilePath) {
        return InstanceLockState::Held;
    }
    const int descriptor = ::open(lockFilePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, LOCK_FILE_MODE);
    if (descriptor < 0) {
        return InstanceLockState::Unavailable;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Read errno before close, which may overwrite it.
        const bool bHeldElsewhere = errno == EWOULDBLOCK;
        ::close(descriptor);
        return bHeldElsewhere ? InstanceLockState::HeldElsewhere : InstanceLockState::Unavailable;
    }
    // The old lock is released only now, so a failed attempt leaves it held.
    if (held.descriptor >= 0) {
        ::close(held.descriptor);
    }
    held = {lockFilePath, descriptor};
    return InstanceLockState::Held;
}

} // namespace platform
