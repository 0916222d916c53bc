/*
 * Packs the start of the settings record into a fixed-size block and puts a keyed MD5 in front of
 * it. The configuration bytes must be in place before signing, since the signature covers them.
 */
#include "online/ScoreUploadData.h"

#include "records/GameConfiguration.h"

#include <algorithm>

static_assert(ScoreUploadData::SIZE % 8 == 0);
// 16 + 3048 + 8 = 3072.
static_assert(ScoreUploadData::CONFIGURATION_OFFSET + ScoreUploadData::CONFIGURATION_BYTES + 8 ==
              ScoreUploadData::SIZE);

ScoreUploadData::ScoreUploadData(const GameConfiguration& configuration, uint32_t key) {
    const std::array<uint8_t, GameConfiguration::SIZE> record = configuration.toBytes();
    std::copy_n(record.begin(), CONFIGURATION_BYTES, bytes.begin() + CONFIGURATION_OFFSET);
    const Md5Digest signature = computeSignature(bytes, key);
    std::copy(signature.begin(), signature.end(), bytes.begin() + SIGNATURE_OFFSET);
}

Md5Digest ScoreUploadData::computeSignature(const std::array<uint8_t, SIZE>& record, uint32_t key) {
    std::array<uint8_t, SIZE> withoutSignature = record;
    // Blanking the signature in a copy gives the same digest for a signed and an unsigned record.
    std::fill_n(withoutSignature.begin() + SIGNATURE_OFFSET, Md5Digest().size(), 0);
    return md5DigestWithKey(key, withoutSignature.data(), withoutSignature.size());
}
