/*
 * Gives a nanosecond counter and 32-bit milliseconds from the monotonic clock, and calendar
 * seconds from the C library, each replaceable by an injected function. A reader takes a shared
 * pointer to the injected function under the mutex, releases the mutex and then calls the
 * function, or falls back to the real clock when the pointer is null. The setters swap that
 * pointer under the same mutex, and an empty function brings the real clock back.
 */
#include "ryx/platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <time.h>

namespace platform {
namespace {

constexpr int64_t NANOSECONDS_PER_SECOND = 1'000'000'000;
constexpr int64_t NANOSECONDS_PER_MILLISECOND = 1'000'000;

struct CounterOverride {
    std::function<int64_t()> source;
    int64_t frequency;
};

// The flags keep the real clocks lock-free; the mutex only guards the injected functions, which are
// copied out before being called so a source may itself read or replace the clocks.
std::mutex overrideMutex;
std::atomic<bool> bCounterOverridden{false};
std::atomic<bool> bMillisecondsOverridden{false};
std::shared_ptr<const CounterOverride> counterOverride;
std::shared_ptr<const std::function<uint32_t()>> millisecondOverride;
std::shared_ptr<const std::function<int64_t()>> cTimeOverride;

int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * NANOSECONDS_PER_SECOND + now.tv_nsec;
}

// The returned pointer keeps the override alive while its source runs, even if another thread
// replaces it meanwhile.
std::shared_ptr<const CounterOverride> currentCounterOverride() {
    std::lock_guard lock(overrideMutex);
    return counterOverride;
}

std::shared_ptr<const std::function<uint32_t()>> currentMillisecondOverride() {
    std::lock_guard lock(overrideMutex);
    return millisecondOverride;
}

std::shared_ptr<const std::function<int64_t()>> currentCTimeOverride() {
    std::lock_guard lock(overrideMutex);
    return cTimeOverride;
}

} // namespace

int64_t queryPerformanceCounter() {
    if (bCounterOverridden.load(std::memory_order_acquire)) {
        // Null when the override was removed after the flag was read; the real clock then answers.
        if (auto injected = currentCounterOverride()) {
            return injected->source();
        }
    }
    return monotonicNanoseconds();
}

int64_t queryPerformanceFrequency() {
    if (bCounterOverridden.load(std::memory_order_acquire)) {
        if (auto injected = currentCounterOverride()) {
            return injected->frequency;
        }
    }
    return NANOSECONDS_PER_SECOND;
}

uint32_t timeGetTime() {
    if (bMillisecondsOverridden.load(std::memory_order_acquire)) {
        if (auto injected = currentMillisecondOverride()) {
            return (*injected)();
        }
    }
    // The cast keeps the low 32 bits, so the value wraps to 0 after 2^32 ms, about 49.7 days;
    // unsigned differences stay right across one wrap.
    return static_cast<uint32_t>(monotonicNanoseconds() / NANOSECONDS_PER_MILLISECOND);
}

int64_t currentCTime() {
    if (auto injected = currentCTimeOverride()) {
        return (*injected)();
    }
    return static_cast<int64_t>(::time(nullptr));
}

void sleepMilliseconds(uint32_t milliseconds) {
    // 1500 ms becomes 1 s and 500,000,000 ns, which keeps the nanosecond part below one second as
    // nanosleep requires.
    timespec remaining{static_cast<time_t>(milliseconds / 1000),
                       static_cast<long>(milliseconds % 1000) * NANOSECONDS_PER_MILLISECOND};
    // A signal cuts the sleep short and leaves the unslept time in remaining, so the next round
    // sleeps only the rest.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

void setCounterSource(std::function<int64_t()> source, int64_t frequency) {
    std::lock_guard lock(overrideMutex);
    if (!source) {
        counterOverride.reset();
        bCounterOverridden.store(false, std::memory_order_release);
        return;
    }
    // Callers divide by the frequency, so it never drops below one tick per second.
    counterOverride = std::make_shared<const CounterOverride>(
        CounterOverride{std::move(source), std::max<int64_t>(frequency, 1)});
    bCounterOverridden.store(true, std::memory_order_release);
}

void setMillisecondSource(std::function<uint32_t()> source) {
    std::lock_guard lock(overrideMutex);
    if (!source) {
        millisecondOverride.reset();
        bMillisecondsOverridden.store(false, std::memory_order_release);
        return;
    }
    millisecondOverride = std::make_shared<const std::function<uint32_t()>>(std::move(source));
    bMillisecondsOverridden.store(true, std::memory_order_release);
}

void setCTimeSource(std::function<int64_t()> source) {
    std::lock_guard lock(overrideMutex);
    // No flag goes with this source: currentCTime takes the mutex on each call.
    cTimeOverride = source ? std::make_shared<const std::function<int64_t()>>(std::move(source)) : nullptr;
}

} // namespace platform
