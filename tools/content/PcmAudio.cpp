/*
 * Measures and reshapes interleaved samples in place. The loop, fade and trim steps work in whole
 * frames, so a frame's channels get the same gain and stay together. Normalising takes its gain
 * from the peak and the RMS, so it belongs after steps that change levels or length.
 */
#include "PcmAudio.h"

#include <algorithm>
#include <cmath>

float PcmAudio::peak() const {
    float result = 0.0f;
    for (const float s : samples) {
        result = std::max(result, std::fabs(s));
    }
    return result;
}

float PcmAudio::rms() const {
    // Avoids dividing by zero when there are no samples.
    if (samples.empty()) {
        return 0.0f;
    }
    double sum = 0.0;
    for (const float s : samples) {
        sum += double(s) * double(s);
    }
    return float(std::sqrt(sum / double(samples.size())));
}

void PcmAudio::normalize(float targetRms, float peakLimit) {
    const float currentPeak = peak();
    const float currentRms = rms();
    if (currentPeak <= 0.0f || currentRms <= 0.0f) {
        return;
    }
    // The smaller gain wins: RMS 0.063 towards 0.126 allows 2, but a peak of 0.6 under a limit of
    // 0.891 allows 1.485, so 1.485 is used.
    const float gain = std::min(targetRms / currentRms, peakLimit / currentPeak);
    for (float& s : samples) {
        s *= gain;
    }
}

void PcmAudio::makeSeamlessLoop(size_t fadeFrames) {
    const size_t total = frames();
    // With at most half the sound faded, the head and the tail never overlap.
    fadeFrames = std::min(fadeFrames, total / 2);
    if (fadeFrames == 0) {
        return;
    }
    // With 10 frames and a fade of 3, frames 7..9 are mixed into 0..2 and 7 frames stay. The new
    // start is then mostly old frame 7, which follows frame 6, the new end.
    const size_t kept = total - fadeFrames;
    for (size_t i = 0; i < fadeFrames; ++i) {
        // Equal-power crossfade: the tail fades out while the head fades in.
        const double t = (double(i) + 0.5) / double(fadeFrames);
        const float headGain = float(std::sin(t * M_PI / 2));
        const float tailGain = float(std::cos(t * M_PI / 2));
        for (int c = 0; c < channels; ++c) {
            float& head = samples[i * size_t(channels) + size_t(c)];
            const float tail = samples[(kept + i) * size_t(channels) + size_t(c)];
            head = head * headGain + tail * tailGain;
        }
    }
    samples.resize(kept * size_t(channels));
}

void PcmAudio::fadeEnds(size_t fadeInFrames, size_t fadeOutFrames) {
    const size_t total = frames();
    for (size_t i = 0; i < std::min(fadeInFrames, total); ++i) {
        // The first frame gets gain 0; a fade of 4 gives 0, 0.25, 0.5, 0.75. A length of 0 skips
        // the loop and so the division.
        const float gain = float(i) / float(fadeInFrames);
        for (int c = 0; c < channels; ++c) {
            samples[i * size_t(channels) + size_t(c)] *= gain;
        }
    }
    for (size_t i = 0; i < std::min(fadeOutFrames, total); ++i) {
        const float gain = float(i) / float(fadeOutFrames);
        for (int c = 0; c < channels; ++c) {
            samples[(total - 1 - i) * size_t(channels) + size_t(c)] *= gain;
        }
    }
}

void PcmAudio::trimTrailingSilence(float threshold, size_t tailFrames) {
    size_t lastAudible = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) >= threshold) {
            // A frame count, not an index: stereo sample 7 lies in frame 3 and gives 4.
            lastAudible = i / size_t(channels) + 1;
        }
    }
    const size_t kept = std::min(frames(), lastAudible + tailFrames);
    samples.resize(kept * size_t(channels));
}
