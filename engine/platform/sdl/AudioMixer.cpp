/*
 * Mixes playing channels into one stereo float buffer, resampling by linear interpolation.
 * mixChannel cuts the request into stretches in which no slide ends, builds a Voice with the gains
 * and step for each, and lets renderStretch pull windows of PCM from the channel's source. A read
 * position is a whole frame plus a 32-bit fraction, carried over in the channel, so consecutive
 * calls join without a gap. Channels are added on top of each other at 16-bit scale, and toPcm16
 * clips only the finished sum. The code takes no lock, so the caller has to keep the channels
 * unchanged meanwhile.
 */
#include "AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// Positions are fixed point with the whole frame in the upper 32 bits and the fraction in the
// lower 32, so repeated steps add up without rounding drift. One and a half frames is ONE_FRAME +
// ONE_FRAME / 2.
constexpr uint64_t ONE_FRAME = uint64_t{1} << 32;
constexpr uint64_t FRACTION_MASK = ONE_FRAME - 1;
constexpr float FRACTION_SCALE = 1.0f / 4294967296.0f;

// The attributes of a channel over one stretch of frames in which every slide moves at a constant rate.
struct Voice {
    float volume;
    float globalVolume;
    float pan;
    float frequency;
    float volumeStep;
    float panStep;
    float frequencyStep;
    bool bSliding;
    // The fixed-point step for 1 Hz, so that a change of frequency costs a multiplication and not
    // a division in every frame.
    double stepPerHertz;
    float gainLeft = 0;
    float gainRight = 0;
    uint64_t step = 0;

    Voice(const MixerChannel& channel, uint32_t deviceRate)
        : volume(channel.volume.value), globalVolume(channel.globalVolume), pan(channel.pan.value),
          frequency(channel.frequency.value), volumeStep(channel.volume.stepPerFrame()),
          panStep(channel.pan.stepPerFrame()), frequencyStep(channel.frequency.stepPerFrame()),
          bSliding(channel.isSliding()), stepPerHertz(static_cast<double>(ONE_FRAME) / deviceRate) {
        refresh();
    }

    // Pan is a balance: the far side fades out, the near side stays at full volume.
    void refresh() {
        // The value is clamped here and not in the stored volume, so a slide that overshoots
        // slightly through float rounding does not affect the gain.
        const float level = std::clamp(volume, 0.0f, 1.0f) * globalVolume;
        const float balance = std::clamp(pan, -1.0f, 1.0f);
        // With pan at 0.5 the left gain is level * 0.5 and the right gain stays at level, since
        // 1.5 is cut to 1.
        gainLeft = level * std::min(1.0f, 1.0f - balance);
        gainRight = level * std::min(1.0f, 1.0f + balance);
        // A 22050 Hz source on a 44100 Hz device moves about half a frame per output frame. A
        // negative frequency counts as 0, because converting a negative value to unsigned would be
        // undefined.
        step = static_cast<uint64_t>(std::max(frequency, 0.0f) * stepPerHertz);
    }

    void nextFrame() {
        volume += volumeStep;
        pan += panStep;
        frequency += frequencyStep;
        refresh();
    }

    // Without a slide, a fraction or a rate change, interpolation would return the source frames
    // themselves, so the cheaper direct copy can be used.
    bool playsFramesAsTheyAre(uint64_t position) const {
        return !bSliding && step == ONE_FRAME && position == 0;
    }
};

// Adds to the output, which therefore has to be cleared before the first channel. A mono source
// feeds both sides from its one value.
template <uint32_t CHANNELS> void addFrame(float left, float right, const Voice& voice, float* out) {
    if constexpr (CHANNELS == 1) {
        out[0] += left * voice.gainLeft;
        out[1] += left * voice.gainRight;
    } else {
        out[0] += left * voice.gainLeft;
        out[1] += right * voice.gainRight;
    }
}

template <uint32_t CHANNELS>
uint32_t renderDirect(const int16_t* frames, uint32_t count, const Voice& voice, float* out) {
    for (uint32_t i = 0; i < count; ++i) {
        // For mono both indexes are i; for stereo they are 2 * i and 2 * i + 1.
        addFrame<CHANNELS>(frames[i * CHANNELS], frames[i * CHANNELS + CHANNELS - 1], voice, out + 2 * i);
    }
    return count;
}

// Renders while both frames around the position lie in the window.
template <uint32_t CHANNELS, bool SLIDING>
uint32_t renderInterpolated(const int16_t* frames, int64_t available, uint64_t& position, Voice& voice,
                            float* out, uint32_t count) {
    uint32_t rendered = 0;
    for (; rendered < count; ++rendered) {
        const uint64_t index = position >> 32;
        // Interpolation reads frame index and the one after it. In a window of 10 frames, index 8
        // is the last one handled here; frame 9 is left for renderAcrossWindows.
        if (index + 1 >= static_cast<uint64_t>(available)) {
            break;
        }
        const float t = static_cast<float>(position & FRACTION_MASK) * FRACTION_SCALE;
        const int16_t* a = frames + index * CHANNELS;
        const float left = a[0] + (a[CHANNELS] - a[0]) * t;
        const float right = a[CHANNELS - 1] + (a[2 * CHANNELS - 1] - a[CHANNELS - 1]) * t;
        addFrame<CHANNELS>(left, right, voice, out + 2 * rendered);
        position += voice.step;
        if constexpr (SLIDING) {
            voice.nextFrame();
        }
    }
    return rendered;
}

uint32_t renderWindow(uint32_t channels, const int16_t* frames, int64_t available, uint64_t& position,
                      Voice& voice, float* out, uint32_t count) {
    if (voice.playsFramesAsTheyAre(position)) {
        const auto direct = static_cast<uint32_t>(std::min<int64_t>(count, available));
        // The direct path needs no neighbouring frame, so it may use up the window to its very
        // last frame.
        position = direct * ONE_FRAME;
        return channels == 1 ? renderDirect<1>(frames, direct, voice, out)
                             : renderDirect<2>(frames, direct, voice, out);
    }
    if (channels == 1) {
        return voice.bSliding ? renderInterpolated<1, true>(frames, available, position, voice, out, count)
                              : renderInterpolated<1, false>(frames, available, position, voice, out, count);
    }
    return voice.bSliding ? renderInterpolated<2, true>(frames, available, position, voice, out, count)
                          : renderInterpolated<2, false>(frames, available, position, voice, out, count);
}

// The last frame of a window, interpolated towards the first frame of the next (silence at the end).
void renderAcrossWindows(MixerChannel& channel, const int16_t* last, Voice& voice, float* out) {
    // The values of the last frame are copied before the source is asked for another window, so
    // the old pointer is not needed afterwards.
    const uint32_t channels = channel.source->channels();
    const float left = last[0];
    const float right = last[channels - 1];
    const int16_t* next = nullptr;
    float nextLeft = 0;
    float nextRight = 0;
    if (channel.source->window(channel.frame + 1, next) > 0) {
        nextLeft = next[0];
        nextRight = next[channels - 1];
    }
    const float t = static_cast<float>(channel.fraction) * FRACTION_SCALE;
    const float mixedLeft = left + (nextLeft - left) * t;
    const float mixedRight = right + (nextRight - right) * t;
    if (channels == 1) {
        addFrame<1>(mixedLeft, mixedRight, voice, out);
    } else {
        addFrame<2>(mixedLeft, mixedRight, voice, out);
    }
}

// Renders up to `count` frames with the voice's slide rates; fewer when the source ends.
uint32_t renderStretch(MixerChannel& channel, Voice& voice, float* out, uint32_t count) {
    uint32_t rendered = 0;
    while (rendered < count) {
        const int16_t* frames = nullptr;
        const int64_t available = channel.source->window(channel.frame, frames);
        if (available <= 0) {
            break;
        }
        uint64_t position = channel.fraction;
        uint32_t done = 0;
        // A single remaining frame has no right-hand neighbour in this window, and renderWindow
        // would render nothing and leave this loop without progress.
        if (available == 1 && !voice.playsFramesAsTheyAre(position)) {
            renderAcrossWindows(channel, frames, voice, out + 2 * rendered);
            position += voice.step;
            if (voice.bSliding) {
                voice.nextFrame();
            }
            done = 1;
        } else {
            done = renderWindow(channel.source->channels(), frames, available, position, voice,
                                out + 2 * rendered, count - rendered);
        }
        rendered += done;
        // Whole frames move to the channel and the rest stays as the fraction: 0.75 plus a step of
        // 0.5 gives 1.25, so frame grows by 1 and fraction becomes 0.25.
        channel.frame += static_cast<int64_t>(position >> 32);
        channel.fraction = static_cast<uint32_t>(position & FRACTION_MASK);
    }
    return rendered;
}

// Gives the largest uint32_t when nothing slides, so the caller's minimum falls back to the frames
// still wanted.
uint32_t framesToNextSlideEnd(const MixerChannel& channel) {
    uint32_t frames = std::numeric_limits<uint32_t>::max();
    for (const SlidingValue* value : {&channel.volume, &channel.pan, &channel.frequency}) {
        if (value->isSliding()) {
            frames = std::min(frames, value->framesLeft);
        }
    }
    return frames;
}

void mixChannel(MixerChannel& channel, uint32_t deviceRate, float* out, uint32_t frames) {
    uint32_t mixed = 0;
    while (mixed < frames && channel.bPlaying) {
        // With 512 frames wanted and 200 left in a volume slide, the first stretch is 200 frames
        // and the second 312, using a fresh Voice with the new rates.
        const uint32_t stretch = std::min(frames - mixed, framesToNextSlideEnd(channel));
        Voice voice(channel, deviceRate);
        const uint32_t rendered = renderStretch(channel, voice, out + 2 * mixed, stretch);
        // The slides move by the frames really rendered, which keeps them in step with the sound
        // when the source ends early.
        channel.volume.advance(rendered);
        channel.pan.advance(rendered);
        channel.frequency.advance(rendered);
        mixed += rendered;
        // The end of the source is tested before the end of a fade, so a channel reaching both at
        // once counts as ended.
        if (rendered < stretch) {
            channel.bPlaying = false;
            channel.bEnded = true;
        } else if (channel.bStopAfterFade && !channel.volume.isSliding()) {
            channel.bPlaying = false;
            channel.bStopAfterFade = false;
            channel.bFadedOut = true;
        }
    }
}

} // namespace

void AudioMixer::mix(MixerChannel* const* channels, size_t count, uint32_t deviceRate, float* out,
                     uint32_t frames) {
    // Cleared before looking at the channels, so with none playing the result is silence.
    std::memset(out, 0, sizeof(float) * 2 * frames);
    for (size_t i = 0; i < count; ++i) {
        if (channels[i]->bPlaying && channels[i]->source != nullptr) {
            mixChannel(*channels[i], deviceRate, out, frames);
        }
    }
}

void AudioMixer::toPcm16(const float* mixed, int16_t* out, size_t values) {
    for (size_t i = 0; i < values; ++i) {
        // Clipping comes before rounding, so the result fits the cast: a sum of 40000 becomes
        // 32767.
        const float clipped = std::clamp(mixed[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(clipped));
    }
}

} // namespace platform
