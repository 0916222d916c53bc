#pragma once
#include "object/RyxBase.h"

#include <ryx/platform/Audio.h>

class Sound;

// One playback of a Sound whose frequency, volume, pan and position can be set or slid. A channel that
// was played keeps playing after this object is gone; one never played is stopped with it.
class SoundChannel : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    explicit SoundChannel(Sound* pSound);
    ~SoundChannel() override;

    // f is a rate in Hz above 100, else a factor of the sound's default rate (below 0 taken as 0).
    void setFrequency(float f, double seconds);
    // Clamped to 0 to 1; a slide to 0 fades out and then stops the channel.
    void setVolume(float volume, double seconds);
    // Clamped to -1 to 1.
    void setPan(float pan, double seconds);
    // Moves to a fraction of the channel's length.
    void setPosition(float fraction);
    // Starts the channel unless the sound's minimum interval since its last play has not passed.
    void play();
    // Stops the channel at once and lets it go; nothing of it sounds afterwards.
    void stop();

    // Sets an attribute of a channel or stream at once (seconds 0) or slides it there.
    static void setOrSlide(platform::AudioHandle handle, uint32_t attribute, float value, double seconds);
    // As above for a volume already clamped to 0 to 1: a slide to 0 goes below it, so it ends in a stop.
    static void setOrSlideVolume(platform::AudioHandle handle, float volume, double seconds);

    Sound* pSound;
    bool bPlayed = false;
    platform::AudioHandle channel = 0;
};
