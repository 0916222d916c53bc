/*
 * Turns elapsed clock time into frames to render, carrying leftover ticks between updates.
 */
#include "NullAudioOutput.h"

#include "ryx/platform/Clock.h"

#include <algorithm>

namespace platform {

namespace {

// The scratch buffer holds two samples for each of these frames, so no piece may be larger.
constexpr uint32_t MIX_PIECE_FRAMES = 1024;

} // namespace

NullAudioOutput::NullAudioOutput(uint32_t frequency, AudioRenderFunction render)
    : frequency(frequency), render(std::move(render)), lastCounter(queryPerformanceCounter()),
      scratch(2 * MIX_PIECE_FRAMES) {}

void NullAudioOutput::update() {
    const int64_t now = queryPerformanceCounter();
    const int64_t ticksPerSecond = queryPerformanceFrequency();
    // After a long stall at most one second is caught up.
    pendingTicks = std::clamp<int64_t>(pendingTicks + now - lastCounter, 0, ticksPerSecond);
    lastCounter = now;
    // Whole frames only; the remainder waits for the next update.
    int64_t frames = static_cast<int64_t>(static_cast<__int128>(pendingTicks) * frequency / ticksPerSecond);
    // Only the rendered frames' ticks are removed: at 44100 Hz and 1000000 ticks per second, 10010
    // ticks give 441 frames and leave 10.
    pendingTicks -= static_cast<int64_t>(static_cast<__int128>(frames) * ticksPerSecond / frequency);
    while (frames > 0) {
        const auto piece = static_cast<uint32_t>(std::min<int64_t>(frames, MIX_PIECE_FRAMES));
        render(scratch.data(), piece);
        frames -= piece;
    }
}

} // namespace platform
