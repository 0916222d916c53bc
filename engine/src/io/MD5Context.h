#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

using Md5Digest = std::array<uint8_t, 16>;

// The MD5 message digest (RFC 1321), fed in pieces.
class MD5Context {
  public:
    MD5Context();

    void update(const void* data, size_t length);
    // Pads the message and returns the digest; the context must be reset before reuse.
    Md5Digest finalize();
    void reset();

  private:
    void transform(const uint8_t* block);

    uint32_t state[4];
    uint64_t bitCount;
    uint8_t buffer[64];
};

Md5Digest md5Digest(const void* data, size_t length);
// The digest of the key's four little-endian bytes followed by the data.
Md5Digest md5DigestWithKey(uint32_t key, const void* data, size_t length);
bool md5Equal(const Md5Digest& a, const Md5Digest& b);
