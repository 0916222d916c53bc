#pragma once
#include "object/RuntimeClass.h"

#include <cstdint>
#include <string>

class SoundStream;
namespace platform {
struct AudioInfo;
}

// The audio output device and the one piece of music playing. Opens the first device that works at
// the configured rate and falls back to the silent device; pauses output while the engine is paused.
class RyxAudio {
    RYX_DECLARE_ROOT_CLASS()

  public:
    RyxAudio();
    RyxAudio(const RyxAudio&) = delete;
    RyxAudio& operator=(const RyxAudio&) = delete;
    virtual ~RyxAudio();

    // Writes the output rate into the user configuration.
    void writeConfiguration();

    // Running to paused pauses all output, paused to running restarts it.
    virtual void onRYXmodeChange(int oldMode, int newMode);

    // Stops every sound and the music at once and starts the output again; the music is then none.
    void stopAllSounds();
    // Stops the music playing and starts the given one from its beginning; null only stops.
    void setMusic(SoundStream* music);
    // Sets or slides the music's volume; at volume 0 the music is forgotten and ends on its own.
    void fadeMusic(float volume, double seconds);

    // True while no samples or streams may be created: sound is off, or the engine has no audio.
    static bool isAudioOff();

    // The documented name of an error code; a code without one is fatal.
    static std::u16string getBASSErrorString(int code);
    // Logs the audio library's version; one older than MINIMUM_VERSION is fatal.
    static void checkVersion(uint32_t version);

    int frequency = DEFAULT_FREQUENCY;
    bool bNoAudio = false;
    SoundStream* pMusic = nullptr;

    static constexpr int DEFAULT_FREQUENCY = 22050;
    static constexpr int DEFAULT_CHANNELS = 32;
    static constexpr uint32_t MINIMUM_VERSION = 0x02040a08;

  private:
    void readConfiguration();
    // Logs the devices; the number listed.
    int32_t listDevices();
    // Tries the default device, then every listed device but the silent one.
    bool openRealDevice(int32_t deviceCount);
    void openSilentDevice();
    void logDeviceInfo();
    void logCapabilities(const platform::AudioInfo& info);
};
