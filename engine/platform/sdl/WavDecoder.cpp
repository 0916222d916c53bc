/*
 * Walks the chunks of a WAVE file held in memory, takes the sample layout from the format chunk
 * and hands out the data chunk as 16-bit frames. The samples are not copied on opening, so the
 * caller's bytes must outlive the decoder. Reading and seeking share nextFrame, which stays
 * between 0 and frameCount.
 */
#include "WavDecoder.h"

#include "ryx/platform/Audio.h"

#include <algorithm>

namespace platform {

namespace {

constexpr size_t RIFF_HEADER_SIZE = 12;
constexpr size_t CHUNK_HEADER_SIZE = 8;
constexpr size_t MIN_FORMAT_SIZE = 16;
constexpr size_t EXTENSIBLE_FORMAT_SIZE = 26; // through the first two bytes of the sub-format
constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

uint16_t readUint16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t readUint32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool hasId(const uint8_t* chunk, const char* id) {
    return std::equal(chunk, chunk + 4, reinterpret_cast<const uint8_t*>(id));
}

} // namespace

std::unique_ptr<AudioDecoder> WavDecoder::open(const uint8_t* data, size_t size, int32_t& error) {
    std::unique_ptr<WavDecoder> decoder(new WavDecoder());
    if (!decoder->parse(data, size)) {
        error = AUDIO_ERROR_FILEFORM;
        return nullptr;
    }
    return decoder;
}

bool WavDecoder::parse(const uint8_t* data, size_t size) {
    bool bHasFormat = false;
    size_t offset = RIFF_HEADER_SIZE;
    while (size - offset >= CHUNK_HEADER_SIZE) {
        const uint8_t* chunk = data + offset;
        const size_t available = size - offset - CHUNK_HEADER_SIZE;
        // A size field larger than the rest of the file is cut to what is there, so a truncated
        // file still plays up to its last whole frame.
        const size_t chunkSize = std::min<size_t>(readUint32(chunk + 4), available);
        if (hasId(chunk, "fmt ")) {
            bHasFormat = parseFormat(chunk + CHUNK_HEADER_SIZE, chunkSize);
            if (!bHasFormat) {
                return false;
            }
        } else if (hasId(chunk, "data")) {
            // The frame count is a division by blockAlign, which is known to be nonzero only after
            // a format chunk was accepted.
            if (!bHasFormat) {
                return false;
            }
            pcm = chunk + CHUNK_HEADER_SIZE;
            frameCount = static_cast<int64_t>(chunkSize / blockAlign);
            return true;
        }
        // Chunks are padded to an even length: a 7-byte chunk moves the offset by 8 + 7 + 1 = 16.
        offset += CHUNK_HEADER_SIZE + chunkSize + (chunkSize & 1);
        // An odd last chunk without its pad byte leaves offset one past size, where the loop's
        // unsigned subtraction would wrap to a huge number.
        if (offset > size) {
            return false;
        }
    }
    return false;
}

bool WavDecoder::parseFormat(const uint8_t* chunk, size_t size) {
    if (size < MIN_FORMAT_SIZE) {
        return false;
    }
    uint16_t format = readUint16(chunk);
    if (format == FORMAT_EXTENSIBLE) {
        if (size < EXTENSIBLE_FORMAT_SIZE) {
            return false;
        }
        // The extensible format keeps the real format code at the start of its sub-format.
        format = readUint16(chunk + 24);
    }
    channelCount = readUint16(chunk + 2);
    sampleRate = readUint32(chunk + 4);
    blockAlign = readUint16(chunk + 12);
    sourceBits = readUint16(chunk + 14);
    // read takes samples as tightly packed, so blockAlign must match exactly: 16-bit stereo needs
    // 2 * 16 / 8 = 4.
    return format == FORMAT_PCM && (sourceBits == 8 || sourceBits == 16) && channelCount > 0 &&
           blockAlign == channelCount * sourceBits / 8;
}

int64_t WavDecoder::read(int16_t* out, int64_t maxFrames) {
    const int64_t frames = std::clamp<int64_t>(frameCount - nextFrame, 0, std::max<int64_t>(maxFrames, 0));
    const uint8_t* source = pcm + nextFrame * blockAlign;
    const int64_t values = frames * channelCount;
    for (int64_t i = 0; i < values; ++i) {
        if (sourceBits == 8) {
            // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            out[i] = static_cast<int16_t>((source[i] - 128) * 256);
        } else {
            out[i] = static_cast<int16_t>(readUint16(source + 2 * i));
        }
    }
    nextFrame += frames;
    return frames;
}

bool WavDecoder::seek(int64_t frame) {
    // The end itself is a valid target; the next read there gives 0 frames.
    if (frame < 0 || frame > frameCount) {
        return false;
    }
    nextFrame = frame;
    return true;
}

} // namespace platform
