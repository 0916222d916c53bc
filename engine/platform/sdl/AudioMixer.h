#pragma once
#include "MixerChannel.h"

#include <cstddef>
#include <cstdint>

namespace platform {

// The software mixer: a pure function of the channels' state and the number of frames wanted.
class AudioMixer {
  public:
    // Mixes `frames` stereo frames of every playing channel into `out` (2 * frames values, overwritten,
    // on the 16-bit scale), resampling each from its frequency to `deviceRate`, and moves their positions
    // and slides on. A channel whose source ends stops with bEnded set, one whose fade-out
    // finishes with bFadedOut set.
    static void mix(MixerChannel* const* channels, size_t count, uint32_t deviceRate, float* out,
                    uint32_t frames);
    // Rounds and clips mixed values to 16-bit PCM.
    static void toPcm16(const float* mixed, int16_t* out, size_t values);
};

} // namespace platform
