/*
 * Decodes a whole audio file into memory as 16-bit PCM, under a byte limit. The decoder is read in
 * chunks until it returns no frames, and the buffer is then cut to what was really decoded.
 * Failure gives null and sets the error code, so a partly filled sample is not returned.
 */
#include "DecodedSample.h"

#include "AudioDecoder.h"
#include "ryx/platform/Audio.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int64_t DECODE_CHUNK_FRAMES = 16384;

} // namespace

std::unique_ptr<DecodedSample> DecodedSample::decode(const uint8_t* data, size_t size, uint64_t maxBytes,
                                                     int32_t& error) {
    std::unique_ptr<AudioDecoder> decoder = AudioDecoder::open(data, size, error);
    if (!decoder) {
        return nullptr;
    }
    const uint64_t frameBytes = decoder->channels() * 2u;
    const int64_t maxFrames = static_cast<int64_t>(maxBytes / frameBytes);
    if (decoder->totalFrames() > maxFrames) {
        error = AUDIO_ERROR_MEM;
        return nullptr;
    }
    auto sample = std::make_unique<DecodedSample>();
    sample->channels = decoder->channels();
    sample->rate = decoder->rate();
    sample->bitsPerSample = decoder->bitsPerSample();
    // The declared length is only a hint: a damaged file may decode to more or less.
    sample->pcm.reserve(static_cast<size_t>(decoder->totalFrames()) * sample->channels);
    int64_t frames = 0;
    for (;;) {
        // One frame beyond the limit is asked for, so that going over it can be noticed. With 1000
        // bytes of stereo, maxFrames is 250 and the first room is 251: reading 251 frames fails
        // with MEM, while exactly 250 leaves room for 1 and the next read returns 0.
        const int64_t room = std::min(DECODE_CHUNK_FRAMES, maxFrames - frames + 1);
        sample->pcm.resize(static_cast<size_t>(frames + room) * sample->channels);
        const int64_t decoded = decoder->read(sample->pcm.data() + frames * sample->channels, room);
        if (decoded < 0) {
            error = AUDIO_ERROR_FILEFORM;
            return nullptr;
        }
        frames += decoded;
        if (frames > maxFrames) {
            error = AUDIO_ERROR_MEM;
            return nullptr;
        }
        if (decoded == 0) {
            break;
        }
    }
    sample->pcm.resize(static_cast<size_t>(frames) * sample->channels);
    if (frames == 0) {
        error = AUDIO_ERROR_FILEFORM;
        return nullptr;
    }
    return sample;
}

} // namespace platform
