/*
 * Loads a WAV file into memory and walks its chunks up to the first "data" chunk, whose samples
 * become floats. The "fmt " chunk has to come before it, because it supplies the format, channels,
 * rate and bit depth used for converting. Other chunks are skipped, and a file that ends without
 * sample data throws.
 */
#include "WavReader.h"

#include "ContentError.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

uint32_t u32(const std::string& b, size_t at) {
    // Little-endian. Going through uint8_t keeps bytes above 127 from being sign-extended where
    // char is signed.
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t u16(const std::string& b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

float sampleAt(const std::string& b, size_t at, uint16_t format, uint16_t bits) {
    if (format == FORMAT_FLOAT && bits == 32) {
        const uint32_t raw = u32(b, at);
        float value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    if (bits == 16) {
        // Dividing by 32768 maps -32768 to -1 and 16384 to 0.5.
        return float(int16_t(u16(b, at))) / 32768.0f;
    }
    // What remains is 32-bit integer PCM, as the caller lets no other format through.
    return float(int32_t(u32(b, at))) / 2147483648.0f;
}

} // namespace

PcmAudio WavReader::read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw ContentError(path + ": cannot be read");
    }
    std::ostringstream content;
    content << file.rdbuf();
    const std::string b = content.str();
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        throw ContentError(path + ": not a WAV file");
    }
    PcmAudio audio;
    uint16_t format = 0, bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t size = u32(b, at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the file, so the subtraction cannot wrap.
        if (size > b.size() - body) {
            throw ContentError(path + ": damaged chunk '" + id + "'");
        }
        if (id == "fmt " && size >= 16) {
            format = u16(b, body);
            if (format == FORMAT_EXTENSIBLE && size >= 26) {
                // The extensible form holds the real format code in the first two bytes of its
                // sub-format field, 24 bytes into the chunk; hence the 26 bytes required.
                format = u16(b, body + 24);
            }
            audio.channels = u16(b, body + 2);
            audio.sampleRate = int(u32(b, body + 4));
            bits = u16(b, body + 14);
        } else if (id == "data") {
            // Without an earlier "fmt " chunk format and bits are still 0, which is refused here
            // too.
            const bool bKnown = (format == FORMAT_PCM && (bits == 16 || bits == 32)) ||
                                (format == FORMAT_FLOAT && bits == 32);
            if (!bKnown || audio.channels <= 0 || audio.sampleRate <= 0) {
                throw ContentError(path + ": unsupported sample format");
            }
            const size_t step = bits / 8;
            // Bytes at the end that do not fill a sample are ignored.
            for (size_t s = body; s + step <= body + size; s += step) {
                audio.samples.push_back(sampleAt(b, s, format, bits));
            }
            return audio;
        }
        // Chunks are padded to an even length that the size leaves out: a size of 5 moves on by 6
        // from the body.
        at = body + size + (size & 1);
    }
    throw ContentError(path + ": no sample data");
}
