#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// Decodes a file held in memory to 16-bit PCM frames, a piece at a time. The bytes stay the caller's.
class AudioDecoder {
  public:
    static constexpr uint32_t MIN_RATE = 1000;
    static constexpr uint32_t MAX_RATE = 384000;
    static constexpr uint32_t MAX_CHANNELS = 2;

    // An Ogg Vorbis or PCM WAV decoder, or null with an AUDIO_ERROR_* code: FILEFORM for bytes that
    // are neither (or are damaged), FORMAT for a channel count or rate outside the supported range.
    static std::unique_ptr<AudioDecoder> open(const uint8_t* data, size_t size, int32_t& error);

    virtual ~AudioDecoder() = default;
    uint32_t channels() const { return channelCount; }
    uint32_t rate() const { return sampleRate; }
    uint32_t bitsPerSample() const { return sourceBits; }
    int64_t totalFrames() const { return frameCount; }

    // Decodes up to `maxFrames` interleaved frames into `out`: the number decoded, 0 at the end, or -1
    // when the data is damaged from here on.
    virtual int64_t read(int16_t* out, int64_t maxFrames) = 0;
    // Moves to `frame` (0 to totalFrames); false when it cannot.
    virtual bool seek(int64_t frame) = 0;

  protected:
    uint32_t channelCount = 0;
    uint32_t sampleRate = 0;
    uint32_t sourceBits = 16;
    int64_t frameCount = 0;
};

} // namespace platform
