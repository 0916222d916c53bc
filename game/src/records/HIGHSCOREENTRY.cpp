/*
 * Converts a high-score entry to and from its fixed record and classifies its digest. The digest
 * is computed over the bytes that writeTo produces, so an offset or encoding changed there also
 * changes what computeDigest returns for entries already signed.
 */
#include "records/HIGHSCOREENTRY.h"

#include "records/RecordBytes.h"

#include <algorithm>

void HIGHSCOREENTRY::writeTo(uint8_t* record) const {
    std::copy(digest.begin(), digest.end(), record + DIGEST_OFFSET);
    name.writeTo(record + NAME_OFFSET);
    record::putI32(record, LEVEL_INDEX_OFFSET, levelIndex);
    record::putI32(record, POINTS_OFFSET, points);
    record::putI32(record, SCORE_OFFSET, score);
    record::putI32(record, TIME_SECONDS_OFFSET, timeSeconds);
    record::putI64(record, TIMESTAMP_OFFSET, timestamp);
}

void HIGHSCOREENTRY::readFrom(const uint8_t* record) {
    std::copy(record + DIGEST_OFFSET, record + DIGEST_OFFSET + digest.size(), digest.begin());
    name.readFrom(record + NAME_OFFSET);
    levelIndex = record::getI32(record, LEVEL_INDEX_OFFSET);
    points = record::getI32(record, POINTS_OFFSET);
    score = record::getI32(record, SCORE_OFFSET);
    timeSeconds = record::getI32(record, TIME_SECONDS_OFFSET);
    timestamp = record::getI64(record, TIMESTAMP_OFFSET);
}

std::array<uint8_t, HIGHSCOREENTRY::SIZE> HIGHSCOREENTRY::toBytes() const {
    std::array<uint8_t, SIZE> bytes{};
    writeTo(bytes.data());
    return bytes;
}

Md5Digest HIGHSCOREENTRY::computeDigest(uint32_t key) const {
    std::array<uint8_t, SIZE> bytes = toBytes();
    // The digest cannot cover itself, so its bytes count as zero; the result is then the same
    // before and after the entry is signed.
    std::fill_n(bytes.begin() + DIGEST_OFFSET, digest.size(), 0);
    return md5DigestWithKey(key, bytes.data(), bytes.size());
}

HIGHSCOREENTRY::DigestState HIGHSCOREENTRY::digestState(uint32_t key) const {
    const bool bRestZero = std::all_of(digest.begin() + 1, digest.end(), [](uint8_t b) { return b == 0; });
    if (bRestZero && digest[0] == 0) {
        return DigestState::ZERO;
    }
    // The two marker patterns are told apart before any MD5 work. A digest of 1 followed by zeros
    // ends here, while 2 followed by zeros goes on to the comparison.
    if (bRestZero && digest[0] == UNSIGNED_MARK) {
        return DigestState::UNSIGNED;
    }
    return md5Equal(digest, computeDigest(key)) ? DigestState::SIGNED_VALID : DigestState::SIGNED_INVALID;
}
