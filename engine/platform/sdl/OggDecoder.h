#pragma once
#include "AudioDecoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace platform {

// Ogg Vorbis through libvorbisfile, reading the caller's bytes through memory callbacks. Every chained
// part of the file must have the first part's channel count and rate.
class OggDecoder : public AudioDecoder {
  public:
    static std::unique_ptr<AudioDecoder> open(const uint8_t* data, size_t size, int32_t& error);
    ~OggDecoder() override;
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    int64_t read(int16_t* out, int64_t maxFrames) override;
    bool seek(int64_t frame) override;

  private:
    struct MemoryReader {
        const uint8_t* data = nullptr;
        size_t size = 0;
        size_t offset = 0;
    };

    OggDecoder(const uint8_t* data, size_t size);
    bool start();
    bool hasUniformLayout();

    static size_t readBytes(void* target, size_t size, size_t count, void* source);
    static int seekBytes(void* source, ogg_int64_t offset, int whence);
    static long tellBytes(void* source);

    MemoryReader reader;
    OggVorbis_File file{};
    bool bOpen = false;
};

} // namespace platform
