#pragma once
#include "io/MemoryFile.h"
#include "object/RyxBase.h"

#include <ryx/platform/Audio.h>
#include <ryx/platform/MappedRegion.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// Bytes of the file data of all created music streams.
extern int32_t streamBytes;

// A piece of music decoded while it plays from the file's bytes: mapped from its archive when stored
// there whole, so only what is played is read, and otherwise held in memory. When the device is lost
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
    // Frees the stream and lets go of the file's bytes.
    void release();

    void onRYXmodeChange(int oldMode, int newMode) override;
    void onPurge() override;

    // The file's bytes read into memory, when they are not mapped.
    MemoryFile sourceData;
    // The file's bytes mapped from its archive.
    std::unique_ptr<platform::MappedRegion> mappedData;
    bool bSilent = false;
    float resumePosition = 0;
    platform::AudioHandle pStream = 0;
    std::u16string fileName;
    int flags;
    bool bDiskOnly;

  private:
    bool isActive() const;
    void ensureCreated();
    // Maps the file's bytes from its archive, or reads them into memory when they cannot be mapped.
    void loadSourceData();
    std::span<const uint8_t> sourceBytes() const;
    void rememberPosition();
};
