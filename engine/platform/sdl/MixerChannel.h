#pragma once
#include "MixerSource.h"

#include <cstdint>

namespace platform {

// A value that is set at once or moves linearly to a target over a number of output frames.
struct SlidingValue {
    float value = 0;
    float target = 0;
    uint32_t framesLeft = 0;

    void set(float newValue) {
        value = target = newValue;
        framesLeft = 0;
    }
    void slide(float newTarget, uint32_t frames) {
        if (frames == 0) {
            set(newTarget);
        } else {
            target = newTarget;
            framesLeft = frames;
        }
    }
    bool isSliding() const { return framesLeft > 0; }
    float stepPerFrame() const {
        return framesLeft == 0 ? 0.0f : (target - value) / static_cast<float>(framesLeft);
    }
    // Moves `frames` frames along the slide.
    void advance(uint32_t frames) {
        if (frames >= framesLeft) {
            set(target);
        } else {
            value += (target - value) * static_cast<float>(frames) / static_cast<float>(framesLeft);
            framesLeft -= frames;
        }
    }
};

// Everything the mixer needs to play one channel: its source, its position on the source's timeline
// (whole frames and 1/2^32 fractions) and its attributes. Frequency is in Hz, volume 0..1, pan -1..1.
struct MixerChannel {
    MixerSource* source = nullptr;
    int64_t frame = 0;
    uint32_t fraction = 0;
    bool bPlaying = false;
    bool bEnded = false;         // the mixer stopped it at the end of its source
    bool bStopAfterFade = false; // stop when the volume slide finishes
    bool bFadedOut = false;      // the mixer stopped it at the end of such a slide
    SlidingValue volume;
    SlidingValue pan;
    SlidingValue frequency;
    float globalVolume = 1; // the global volume of the channel's kind (samples or streams), 0..1

    bool isSliding() const { return volume.isSliding() || pan.isSliding() || frequency.isSliding(); }
};

} // namespace platform
