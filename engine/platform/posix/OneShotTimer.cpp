/*
 * Runs a worker thread that sleeps until a deadline and then sets the caller's event once. A later
 * request replaces one still pending, and destruction drops it. The mutex guards the pending
 * event, deadline and stop flag shared with the worker.
 */
#include "ryx/platform/OneShotTimer.h"

namespace platform {

OneShotTimer::OneShotTimer() : worker([this] { run(); }) {}

OneShotTimer::~OneShotTimer() {
    {
        std::lock_guard lock(mutex);
        bStopping = true;
    }
    changed.notify_one();
    worker.join();
}

bool OneShotTimer::setEventAfter(uint32_t delayMilliseconds, AutoResetEvent& event) {
    if (delayMilliseconds == 0) {
        return false;
    }
    {
        std::lock_guard lock(mutex);
        pending = &event;
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMilliseconds);
    }
    changed.notify_one();
    return true;
}

void OneShotTimer::run() {
    std::unique_lock lock(mutex);
    while (!bStopping) {
        if (!pending) {
            changed.wait(lock);
            continue;
        }
        // Any other wake-up may mean a new deadline or a stop, so the loop looks at both again.
        if (changed.wait_until(lock, deadline) == std::cv_status::timeout && pending &&
            std::chrono::steady_clock::now() >= deadline) {
            AutoResetEvent* event = pending;
            pending = nullptr;
            event->set();
        }
    }
}

}  // namespace platform
