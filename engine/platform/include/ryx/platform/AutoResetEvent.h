#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

// An auto-reset event: one waiter is released per signal, and the event resets itself.
class AutoResetEvent {
public:
    static constexpr uint32_t INFINITE_WAIT = 0xFFFFFFFFu;

    void set();
    void reset();
    // True when the event was signalled within the time-out (milliseconds).
    bool wait(uint32_t timeoutMilliseconds);

private:
    std::mutex mutex;
    std::condition_variable signalled;
    bool bSignalled = false;
};

}  // namespace platform
