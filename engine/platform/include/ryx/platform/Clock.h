#pragma once
#include <cstdint>
#include <functional>

// Stand-ins for the performance counter, the WinMM millisecond clock and Sleep.
namespace platform {

// Monotonic high-resolution counter and its ticks per second.
int64_t queryPerformanceCounter();
int64_t queryPerformanceFrequency();

// Milliseconds since an arbitrary start, wrapping at 2^32 like timeGetTime.
// Compute every difference of two readings in unsigned 32-bit arithmetic.
uint32_t timeGetTime();

void sleepMilliseconds(uint32_t milliseconds);

// The calendar time in seconds since 1970 (the 64-bit C time).
int64_t currentCTime();

// Test hooks: replace the clocks; an empty function restores the real clock.
void setCounterSource(std::function<int64_t()> source, int64_t frequency);
void setMillisecondSource(std::function<uint32_t()> source);
void setCTimeSource(std::function<int64_t()> source);

}  // namespace platform
