#pragma once
#include "object/RyxBase.h"

#include <ryx/platform/Audio.h>

#include <cstdint>
#include <string>

// Bytes of all loaded samples, as the audio layer reports their length.
extern int32_t soundBytes;

// A short sample loaded whole, played by name many times at once with a random pitch spread and a
// minimum repeat interval. It loads on demand and lets go of its data when the device is lost.
class Sound : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    // Flag bit 0: the sample loops.
    static constexpr int FLAG_LOOP = 1;

    Sound(int flags, int maxPlaybacks, const std::u16string& fileName);
    ~Sound() override;

    // Loads the sample unless audio is off.
    void recreateSound();
    // Plays once at a random pitch between minPitch and maxPitch (offsets from 1).
    void play();
    // Plays once at f: a factor of the default rate up to 100, a rate in Hz above.
    void playWithFrequency(float f);
    // Plays once n semitones up (n > 0) or down (n < 0).
    void playSemitones(int n);

    void onRYXmodeChange(int oldMode, int newMode) override;
    void onPurge() override;

    // Whether a play at `now` keeps the minimum interval since the last accepted one.
    bool isPlayAllowed(double now) const { return now >= lastPlayTime + minInterval; }

    double lastPlayTime = 0;
    double minInterval = 0;
    float minPitch = 0;
    float maxPitch = 0;
    platform::AudioHandle pSample = 0;
    platform::AudioSampleInfo info{};
    std::u16string fileName;
    int flags;
    int savedMaxPlaybacks;
    bool bDiskOnly;

  private:
    void freeSample();
};
