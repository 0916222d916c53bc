/*
 * Picks the decoder for an in-memory audio file by its leading bytes, not by a file name, and
 * passes on just those decoders whose channel count and rate the mixer side supports.
 */
#include "AudioDecoder.h"

#include "OggDecoder.h"
#include "WavDecoder.h"
#include "ryx/platform/Audio.h"

#include <cstring>

namespace platform {

namespace {

// The size is tested first, so a short file is not read past its end: "WAVE" at offset 8 needs at
// least 12 bytes.
bool startsWith(const uint8_t* data, size_t size, size_t offset, const char* magic) {
    const size_t length = std::strlen(magic);
    return size >= offset + length && std::memcmp(data + offset, magic, length) == 0;
}

bool hasSupportedLayout(const AudioDecoder& decoder) {
    return decoder.channels() >= 1 && decoder.channels() <= AudioDecoder::MAX_CHANNELS &&
           decoder.rate() >= AudioDecoder::MIN_RATE && decoder.rate() <= AudioDecoder::MAX_RATE;
}

} // namespace

std::unique_ptr<AudioDecoder> AudioDecoder::open(const uint8_t* data, size_t size, int32_t& error) {
    std::unique_ptr<AudioDecoder> decoder;
    if (data == nullptr) {
        error = AUDIO_ERROR_FILEFORM;
    } else if (startsWith(data, size, 0, "OggS")) {
        decoder = OggDecoder::open(data, size, error);
    } else if (startsWith(data, size, 0, "RIFF") && startsWith(data, size, 8, "WAVE")) {
        decoder = WavDecoder::open(data, size, error);
    } else {
        error = AUDIO_ERROR_FILEFORM;
    }
    // Both formats go through this one check, after their headers are parsed. A rejected decoder
    // is destroyed, so null goes with an error.
    if (decoder && !hasSupportedLayout(*decoder)) {
        error = AUDIO_ERROR_FORMAT;
        decoder.reset();
    }
    return decoder;
}

} // namespace platform
