/*
 * Controls one playback channel taken from a Sound's sample. The constructor loads the sample if
 * needed and takes the channel; the setters may then adjust it before or after play. A channel of
 * 0 means there is nothing to control, as when audio is off, and the methods then leave the audio
 * layer alone. Attribute changes pass through setOrSlide, which either sets the value at once or
 * slides to it.
 */
#include "audio/SoundChannel.h"

#include "audio/Sound.h"
#include "audio/SoundPlayListener.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"

#include <algorithm>
#include <cstdint>

RuntimeClass SoundChannel::classRecord(u"SoundChannel", &RyxBase::classRecord, nullptr);

namespace {
// Up to this a frequency is a factor of the default rate, above it a rate in Hz.
constexpr float LARGEST_FACTOR = 100;
constexpr float FADE_OUT_TARGET = -0.001f;
constexpr double MAXIMUM_POSITION = 0x1p63;

// Whole milliseconds, truncated, held in the audio layer's range.
uint32_t slideMilliseconds(double seconds) {
    // 1.2345 seconds gives 1234. The cap keeps the conversion to 32 bits defined for very long
    // slides.
    return static_cast<uint32_t>(std::min(seconds * 1000, static_cast<double>(UINT32_MAX)));
}

// Past the end is refused by the audio layer; before the start (or not a number) is the start.
uint64_t bytePosition(double fraction, uint64_t length) {
    // 0.0 must stay the first argument: std::max returns it when the comparison with a NaN is
    // false. Half of 88200 bytes gives 44100.
    const double bytes = std::max(0.0, fraction * static_cast<double>(length));
    // The cap keeps huge or infinite values within what a uint64_t conversion allows.
    return static_cast<uint64_t>(std::min(bytes, MAXIMUM_POSITION));
}
} // namespace

SoundChannel::SoundChannel(Sound* pSound) : pSound(pSound) {
    RYX_ASSERT(pSound != NULL);
    if (pSound->pSample == 0) {
        pSound->recreateSound();
    }
    if (pSound->pSample != 0) {
        channel = platform::audioSampleGetChannel(pSound->pSample);
    }
}

SoundChannel::~SoundChannel() {
    // A channel that was taken but not started is given up here.
    if (channel != 0 && !bPlayed) {
        platform::audioChannelStop(channel);
    }
}

void SoundChannel::setFrequency(float f, double seconds) {
    // At a default rate of 22050, f = 2 gives 44100 Hz, while f = 101 means 101 Hz. Exactly 100 is
    // still a factor.
    const float rate = f > LARGEST_FACTOR ? f : static_cast<float>(pSound->info.freq) * std::max(f, 0.0f);
    setOrSlide(channel, platform::AUDIO_ATTRIB_FREQ, rate, seconds);
}

void SoundChannel::setVolume(float volume, double seconds) {
    setOrSlideVolume(channel, std::clamp(volume, 0.0f, 1.0f), seconds);
}

void SoundChannel::setPan(float pan, double seconds) {
    setOrSlide(channel, platform::AUDIO_ATTRIB_PAN, std::clamp(pan, -1.0f, 1.0f), seconds);
}

void SoundChannel::setPosition(float fraction) {
    if (channel == 0) {
        return;
    }
    const uint64_t length = platform::audioChannelGetLength(channel);
    // Without a usable length there is no position to work out, so the call does nothing.
    if (length > 0 && length != platform::AUDIO_INVALID_POSITION) {
        platform::audioChannelSetPosition(channel, bytePosition(fraction, length));
    }
}

void SoundChannel::play() {
    // The listener is told before the interval check, so it also hears of plays that are then
    // refused or have no channel.
    notifySoundPlayed(*pSound);
    const double now = ryx->pTimeKeeper->getTime();
    if (!pSound->isPlayAllowed(now)) {
        return;
    }
    if (channel != 0) {
        platform::audioChannelPlay(channel, false);
    }
    // Set even without a channel, so the repeat interval runs the same when nothing can be heard.
    pSound->lastPlayTime = now;
    bPlayed = true;
}

void SoundChannel::stop() {
    if (channel != 0) {
        platform::audioChannelStop(channel);
        // Later calls then find no channel, and the destructor does not stop it a second time.
        channel = 0;
    }
}

void SoundChannel::setOrSlide(platform::AudioHandle handle, uint32_t attribute, float value, double seconds) {
    if (handle == 0) {
        return;
    }
    if (seconds > 0) {
        platform::audioChannelSlideAttribute(handle, attribute, value, slideMilliseconds(seconds));
    } else {
        platform::audioChannelSetAttribute(handle, attribute, value);
    }
}

void SoundChannel::setOrSlideVolume(platform::AudioHandle handle, float volume, double seconds) {
    // Only a timed fade gets the negative target. Setting 0 at once just silences the channel,
    // which keeps running and can be turned up again.
    const float target = (seconds > 0 && volume == 0) ? FADE_OUT_TARGET : volume;
    setOrSlide(handle, platform::AUDIO_ATTRIB_VOL, target, seconds);
}
