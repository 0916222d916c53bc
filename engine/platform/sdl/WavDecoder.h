#pragma once
#include "AudioDecoder.h"

namespace platform {

// RIFF WAVE files with 8- or 16-bit PCM (plain or in the extensible format).
class WavDecoder : public AudioDecoder {
  public:
    static std::unique_ptr<AudioDecoder> open(const uint8_t* data, size_t size, int32_t& error);

    int64_t read(int16_t* out, int64_t maxFrames) override;
    bool seek(int64_t frame) override;

  private:
    WavDecoder() = default;
    bool parse(const uint8_t* data, size_t size);
    bool parseFormat(const uint8_t* chunk, size_t size);

    const uint8_t* pcm = nullptr;
    uint32_t blockAlign = 0;
    int64_t nextFrame = 0;
};

} // namespace platform
