#pragma once
#include <cstddef>
#include <vector>

// Audio being made or inspected by the content tools: float samples in -1..1, channels interleaved.
struct PcmAudio {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double seconds() const { return sampleRate > 0 ? double(frames()) / double(sampleRate) : 0.0; }
    float peak() const;
    float rms() const;

    // Scales to the loudness `targetRms` (root mean square) unless that would push the peak above
    // `peakLimit`; silence stays silent.
    void normalize(float targetRms, float peakLimit);
    // Makes the sound loop without a click: the last `fadeFrames` frames are faded into the first ones and
    // cut off, so the end runs on into the start.
    void makeSeamlessLoop(size_t fadeFrames);
    // Short fades at both ends, so a one-shot starts and stops without a click.
    void fadeEnds(size_t fadeInFrames, size_t fadeOutFrames);
    // Cuts the silence (below `threshold`) after the last audible sample, keeping `tailFrames` frames of it.
    void trimTrailingSilence(float threshold, size_t tailFrames);
};
