/*
 * Checks the binary score record built from a GameConfiguration: a 16-byte digest, the first 3048
 * bytes of the settings, then zeros. A settings offset plus 16 gives the offset in the record, as
 * with the country code at 84 and 100. The digest is worked out again by hand and compared with
 * the stored one and with those of altered records.
 */
#include "online/ScoreUploadData.h"
#include "io/FileUtils.h"
#include "io/LittleEndian.h"
#include "records/GameConfiguration.h"
#include "support/GameTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class ScoreUploadDataTest : public GameTest {};

TEST_F(ScoreUploadDataTest, KeyIsTheBuildDefault) {
    EXPECT_EQ(SCORE_UPLOAD_KEY, 0x55504C44u);
}

TEST_F(ScoreUploadDataTest, FreshRecordCarriesTheSettingsHead) {
    GameConfiguration configuration;
    const ScoreUploadData record(configuration);
    const auto& bytes = record.bytes;
    // The length is given so that the terminating zero is compared too.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 16), 4), std::string("FVL\0", 4));
    EXPECT_TRUE(std::all_of(bytes.begin() + 20, bytes.begin() + 48, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 48), 5), std::string("1.11\0", 5));
    EXPECT_EQ(bytes[100], '-');
    EXPECT_EQ(bytes[101], '-');
    EXPECT_TRUE(std::all_of(bytes.begin() + 3064, bytes.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(readLittleEndian32(bytes.data() + ScoreUploadData::MACHINE_ID_OFFSET), getMachineId());
    EXPECT_EQ(readLittleEndian32(bytes.data() + ScoreUploadData::MACHINE_ID_OFFSET), configuration.machineId);
    const auto settings = configuration.toBytes();
    EXPECT_EQ(std::memcmp(bytes.data() + 16, settings.data(), 3048), 0);
}

TEST_F(ScoreUploadDataTest, SignatureIsTheKeyedDigestOfTheRecord) {
    GameConfiguration configuration;
    configuration.insertHighScore(12345, 3, 75, 873, true, u"Ann");
    const ScoreUploadData record(configuration);
    std::array<uint8_t, 4 + ScoreUploadData::SIZE> keyed{};
    writeLittleEndian32(keyed.data(), SCORE_UPLOAD_KEY);
    // Bytes 4 to 19 stay zero: the digest covers the key and the record with its own digest field
    // blank, since it cannot contain itself.
    std::copy(record.bytes.begin() + 16, record.bytes.end(), keyed.begin() + 4 + 16);
    const Md5Digest expected = md5Digest(keyed.data(), keyed.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), record.bytes.begin()));

    // The first byte after the digest, the machine id, the points of the entry at index 3 (104 +
    // 888 + 276 = 1268) and the last settings byte.
    for (const size_t changed : {size_t{16}, size_t{96}, size_t{104 + 296 * 3 + 276}, size_t{3063}}) {
        auto altered = record.bytes;
        altered[changed] ^= 0x40;
        EXPECT_FALSE(md5Equal(ScoreUploadData::computeSignature(altered, SCORE_UPLOAD_KEY), expected))
            << changed;
    }
}

} // namespace
