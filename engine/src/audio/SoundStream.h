#pragma once
#include "io/MemoryFile.h"
#include "object/RyxBase.h"

#include <ryx/platform/Audio.h>

#include <cstdint>
#include <string>

// Bytes of the file data of all created music streams.
extern int32_t streamBytes;

// A piece of music decoded while it plays from the file's bytes held in memory. When the device is lost
// it lets go of its data and remembers where it was, and resumes there when the engine runs again.
class SoundStream : public RyxBase {
  public:
    // Flag bit 0: the stream loops.
    static constexpr int FLAG_LOOP = 1;

    SoundStream(int flags, const std::u16string& fileName);
    ~SoundStream() override;

    // Creates the stream from the file's bytes unless audio is off.
    void recreateSoundStream();
    // Clamped to 0 to 1; a slide to 0 fades the stream out and then stops it.
    void setVolume(float volume, double seconds);
    // Starts from the beginning at full volume, then moves to the fraction `position` of the length;
    // a stream audibly playing is left alone.
    void play(float position);
    // Stops the stream (created first when it was released).
    void stop();
    // Frees the stream and unloads the file's bytes.
    void release();

    void onRYXmodeChange(int oldMode, int newMode) override;
    void onPurge() override;

    MemoryFile sourceData;
    bool bSilent = false;
    float resumePosition = 0;
    platform::AudioHandle pStream = 0;
    std::u16string fileName;
    int flags;
    bool bDiskOnly;

  private:
    bool isActive() const;
    void ensureCreated();
    void loadSourceData();
    void rememberPosition();
};
