/*
 * Computes MD5 digests over data that arrives in pieces of any length. update collects bytes in a
 * 64-byte buffer and hands each full block to transform, which folds it into the four state words;
 * finalize pads through update as well and then writes the state out. bitCount serves both as the
 * message length and as the fill level of the buffer, so no separate position is kept.
 */
#include "io/MD5Context.h"

#include "io/LittleEndian.h"

#include <cstring>

namespace {

// The left rotation of each step, one row of 16 steps per round.
constexpr uint32_t shifts[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, //
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, //
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, //
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

// floor(abs(sin(i + 1)) * 2^32), as tabulated in RFC 1321.
constexpr uint32_t sineTable[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

uint32_t rotateLeft(uint32_t x, uint32_t n) {
    // n must lie in 1 to 31, because shifting a 32-bit value by 32 is undefined; the shifts table
    // stays within 4 to 23.
    return (x << n) | (x >> (32 - n));
}

} // namespace

MD5Context::MD5Context() {
    reset();
}

void MD5Context::reset() {
    state[0] = 0x67452301;
    state[1] = 0xefcdab89;
    state[2] = 0x98badcfe;
    state[3] = 0x10325476;
    bitCount = 0;
    std::memset(buffer, 0, sizeof(buffer));
}

// Reads exactly 64 bytes from block. The words are assembled as little-endian, so the digest is
// the same on every host.
void MD5Context::transform(const uint8_t* block) {
    uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
        words[i] = readLittleEndian32(block + 4 * i);
    }

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (uint32_t i = 0; i < 64; ++i) {
        uint32_t mixed, wordIndex;
        if (i < 16) {
            mixed = (b & c) | (~b & d);
            wordIndex = i;
        } else if (i < 32) {
            mixed = (b & d) | (c & ~d);
            // Each later round visits all 16 words in another order: here i = 16 takes word 1 and
            // i = 17 takes word 6 (86 % 16).
            wordIndex = (5 * i + 1) % 16;
        } else if (i < 48) {
            mixed = b ^ c ^ d;
            wordIndex = (3 * i + 5) % 16;
        } else {
            mixed = c ^ (b | ~d);
            wordIndex = (7 * i) % 16;
        }
        // The sums wrap modulo 2^32, which the algorithm relies on; the types must stay unsigned
        // 32-bit.
        uint32_t rotated = rotateLeft(a + mixed + sineTable[i] + words[wordIndex], shifts[i]);
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    // Added to the old state rather than replacing it, so every block depends on those before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void MD5Context::update(const void* data, size_t length) {
    const uint8_t* input = static_cast<const uint8_t*>(data);
    // Must be taken before bitCount grows. After 70 bytes bitCount is 560, so 6 bytes are waiting
    // in the buffer.
    size_t buffered = size_t(bitCount / 8 % 64);
    bitCount += uint64_t(length) * 8;

    size_t room = 64 - buffered;
    // Strictly less: input that exactly fills the buffer is transformed now, so between calls it
    // holds at most 63 bytes.
    if (length < room) {
        if (length > 0) {
            std::memcpy(buffer + buffered, input, length);
        }
        return;
    }
    std::memcpy(buffer + buffered, input, room);
    transform(buffer);
    size_t offset = room;
    for (; offset + 64 <= length; offset += 64) {
        transform(input + offset);
    }
    // With 10 bytes buffered and 150 arriving, 54 complete the first block, 64 are transformed
    // straight from the input and the last 32 are kept here.
    if (offset < length) {
        std::memcpy(buffer, input + offset, length - offset);
    }
}

Md5Digest MD5Context::finalize() {
    uint8_t lengthBytes[8];
    // Saved first, because the padding passes through update and would be counted in bitCount.
    uint64_t messageBits = bitCount;
    for (int i = 0; i < 8; ++i) {
        lengthBytes[i] = uint8_t(messageBits >> (8 * i));
    }

    // Pad with 0x80 and zeros up to 56 bytes modulo 64, then append the bit length.
    static const uint8_t padding[64] = {0x80};
    size_t buffered = size_t(bitCount / 8 % 64);
    // With 60 bytes buffered the length no longer fits in this block, so 60 bytes of padding reach
    // 120 and the 8 length bytes end at 128. The largest padding is 64 bytes, at 56 buffered,
    // which is the size of the array.
    size_t paddingLength = buffered < 56 ? 56 - buffered : 120 - buffered;
    update(padding, paddingLength);
    // These 8 bytes complete a block, so the last transform has run before the state is read.
    update(lengthBytes, 8);

    Md5Digest digest;
    for (int i = 0; i < 4; ++i) {
        writeLittleEndian32(digest.data() + 4 * i, state[i]);
    }
    return digest;
}

Md5Digest md5Digest(const void* data, size_t length) {
    MD5Context context;
    context.update(data, length);
    return context.finalize();
}

Md5Digest md5DigestWithKey(uint32_t key, const void* data, size_t length) {
    uint8_t keyBytes[4];
    writeLittleEndian32(keyBytes, key);
    MD5Context context;
    context.update(keyBytes, sizeof(keyBytes));
    context.update(data, length);
    return context.finalize();
}

bool md5Equal(const Md5Digest& a, const Md5Digest& b) {
    return a == b;
}
