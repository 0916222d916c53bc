/*
 * A flag that wakes one waiter per set: a successful wait takes the signal, and sets repeated
 * before a wait count as one.
 */
#include "ryx/platform/AutoResetEvent.h"

#include <chrono>

namespace platform {

void AutoResetEvent::set() {
    {
        std::lock_guard lock(mutex);
        bSignalled = true;
    }
    signalled.notify_one();
}

void AutoResetEvent::reset() {
    std::lock_guard lock(mutex);
    bSignalled = false;
}

bool AutoResetEvent::wait(uint32_t timeoutMilliseconds) {
    std::unique_lock lock(mutex);
    auto isSignalled = [this] { return bSignalled; };
    if (timeoutMilliseconds == INFINITE_WAIT) {
        signalled.wait(lock, isSignalled);
    } else if (!signalled.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds), isSignalled)) {
        return false;
    }
    // Cleared under the lock that saw it raised, so no second waiter passes.
    bSignalled = false;
    return true;
}

} // namespace platform
