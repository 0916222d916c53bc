#pragma once
#include "io/MD5Context.h"
#include "util/FixedUtf8String.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The best result of one level on this machine, as stored in the settings file (296 bytes).
class HIGHSCOREENTRY {
  public:
    static constexpr size_t SIZE = 296;
    static constexpr size_t DIGEST_OFFSET = 0;
    static constexpr size_t NAME_OFFSET = 16;
    static constexpr size_t LEVEL_INDEX_OFFSET = 272;
    static constexpr size_t POINTS_OFFSET = 276;
    static constexpr size_t SCORE_OFFSET = 280;
    static constexpr size_t TIME_SECONDS_OFFSET = 284;
    static constexpr size_t TIMESTAMP_OFFSET = 288;
    // Byte 0 of an unsigned entry's digest; the other 15 bytes are 0.
    static constexpr uint8_t UNSIGNED_MARK = 1;

    enum class DigestState { ZERO, UNSIGNED, SIGNED_VALID, SIGNED_INVALID };

    Md5Digest digest{};
    FixedUtf8String<256> name;
    int32_t levelIndex = 0;
    int32_t points = 0;
    // Out of 1000; higher is better.
    int32_t score = 0;
    // Breaks ties; lower is better.
    int32_t timeSeconds = 0;
    int64_t timestamp = 0;

    void writeTo(uint8_t* record) const;
    void readFrom(const uint8_t* record);
    std::array<uint8_t, SIZE> toBytes() const;

    // The digest of the key and the entry as stored, its digest bytes zero.
    Md5Digest computeDigest(uint32_t key) const;
    DigestState digestState(uint32_t key) const;
};
