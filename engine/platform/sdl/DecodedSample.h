#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// A whole file decoded to interleaved 16-bit PCM.
struct DecodedSample {
    std::vector<int16_t> pcm;
    uint32_t channels = 0;
    uint32_t rate = 0;
    uint32_t bitsPerSample = 0;

    int64_t frames() const { return channels == 0 ? 0 : static_cast<int64_t>(pcm.size() / channels); }

    // Null with an AUDIO_ERROR_* code: FILEFORM for damaged or empty audio, FORMAT for an unsupported
    // layout, MEM when the decoded PCM would exceed `maxBytes`.
    static std::unique_ptr<DecodedSample> decode(const uint8_t* data, size_t size, uint64_t maxBytes,
                                                 int32_t& error);
};

} // namespace platform
