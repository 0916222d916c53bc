#pragma once
#include "io/MD5Context.h"

#include <array>
#include <cstddef>
#include <cstdint>

class GameConfiguration;

// The key of the score upload's signature, shared with the score service. A value built into the
// program proves nothing about who sent a table; it only tells the service which build did.
inline constexpr uint32_t SCORE_UPLOAD_KEY = FROSTVALE_SCORE_UPLOAD_KEY;

// The high-score table as uploaded: a signature, then the settings record's first 3048 bytes (game id,
// version, reserved field, machine id, country and the ten entries), then eight zero bytes.
class ScoreUploadData {
  public:
    static constexpr size_t SIZE = 3072;
    static constexpr size_t SIGNATURE_OFFSET = 0;
    static constexpr size_t CONFIGURATION_OFFSET = 16;
    static constexpr size_t CONFIGURATION_BYTES = 3048;
    static constexpr size_t MACHINE_ID_OFFSET = 96;
    static constexpr size_t COUNTRY_CODE_OFFSET = 100;

    explicit ScoreUploadData(const GameConfiguration& configuration, uint32_t key = SCORE_UPLOAD_KEY);

    // The MD5 of the key's four little-endian bytes and the record with its signature zero.
    static Md5Digest computeSignature(const std::array<uint8_t, SIZE>& record, uint32_t key);

    std::array<uint8_t, SIZE> bytes{};
};
