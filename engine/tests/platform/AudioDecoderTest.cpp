/*
 * Tests the decoding of Ogg Vorbis and WAV files, held in memory, to signed 16-bit frames. The
 * fixtures encode or build the bytes, a test may then patch the WAV header, and
 * DecodedSample::decode turns them into a sample, or into a null pointer with the reason in
 * `error`. Its third argument caps the decoded size in bytes.
 */
#include "platform/sdl/AudioDecoder.h"
#include "platform/sdl/DecodedSample.h"
#include "ryx/platform/Audio.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace platform;

TEST(AudioDecoderTest, OggVorbisDecodesToItsLengthRateAndTone) {
    for (uint32_t channels : {1u, 2u}) {
        const std::vector<int16_t> tone = audiotest::sineWave(441, 22050, 11025, channels);
        const std::vector<uint8_t> ogg = audiotest::encodeOgg(tone, channels, 22050, 0.4f);
        int32_t error = AUDIO_OK;
        const std::unique_ptr<DecodedSample> sample =
            DecodedSample::decode(ogg.data(), ogg.size(), 1 << 20, error);
        ASSERT_NE(sample, nullptr) << error;
        EXPECT_EQ(sample->channels, channels);
        EXPECT_EQ(sample->rate, 22050u);
        // Frames, not values: the stereo file holds 22050 values but the same 11025 frames as the
        // mono one.
        EXPECT_EQ(sample->frames(), 11025);
        // Half a second of a 441 Hz tone, lossy but with its crossings in place.
        EXPECT_NEAR(audiotest::countRisingCrossings(sample->pcm, channels, 0, 11025), 220, 2);
    }
}

TEST(AudioDecoderTest, WavFilesOf8And16BitsDecodeToSigned16BitFrames) {
    const std::vector<uint8_t> wav16 = audiotest::makeWav({-32768, 32767, 5, -5}, 2, 8000);
    int32_t error = AUDIO_OK;
    const std::unique_ptr<DecodedSample> sample16 =
        DecodedSample::decode(wav16.data(), wav16.size(), 1 << 20, error);
    ASSERT_NE(sample16, nullptr);
    EXPECT_EQ(sample16->pcm, (std::vector<int16_t>{-32768, 32767, 5, -5}));
    EXPECT_EQ(sample16->frames(), 2);

    // makeWav writes a 16-bit header, so the fields that differ for 8-bit mono are patched by hand
    // and the data bytes appended.
    std::vector<uint8_t> wav8 = audiotest::makeWav({}, 1, 8000);
    wav8[32] = 1; // block align
    wav8[34] = 8; // bits
    for (uint8_t value : {0, 128, 255}) {
        wav8.push_back(value);
    }
    wav8[40] = 3; // data size
    const std::unique_ptr<DecodedSample> sample8 =
        DecodedSample::decode(wav8.data(), wav8.size(), 1 << 20, error);
    ASSERT_NE(sample8, nullptr) << error;
    EXPECT_EQ(sample8->bitsPerSample, 8u);
    // 8-bit WAV is unsigned with its middle at 128, so a byte becomes (value - 128) * 256: 0 gives
    // -32768, 128 gives 0 and 255 gives 32512.
    EXPECT_EQ(sample8->pcm, (std::vector<int16_t>{-32768, 0, 127 * 256}));
}

TEST(AudioDecoderTest, ADataSizeBeyondTheFileIsCutToTheBytesThatAreThere) {
    std::vector<uint8_t> wav = audiotest::makeWav({1, 2, 3, 4}, 1, 8000);
    // The little-endian data size becomes 0x7FFFFFFF, while 7 bytes are left after pop_back: three
    // whole frames of 2 bytes, the odd byte dropped.
    wav[40] = 0xFF;
    wav[41] = 0xFF;
    wav[42] = 0xFF;
    wav[43] = 0x7F;
    wav.pop_back(); // half a frame at the end
    int32_t error = AUDIO_OK;
    const std::unique_ptr<DecodedSample> sample =
        DecodedSample::decode(wav.data(), wav.size(), 1 << 20, error);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->pcm, (std::vector<int16_t>{1, 2, 3}));
}

TEST(AudioDecoderTest, DecodedSamplesAreCappedBeforeAndWhileDecoding) {
    const std::vector<uint8_t> wav = audiotest::makeWav(std::vector<int16_t>(1000, 1), 1, 8000);
    const std::vector<uint8_t> ogg = audiotest::encodeOgg(audiotest::sineWave(441, 22050, 5000, 1), 1, 22050);
    for (const std::vector<uint8_t>* file : {&wav, &ogg}) {
        int32_t error = AUDIO_OK;
        // The WAV file decodes to 2000 bytes, so 1998 is one frame short; the Ogg file's 5000
        // frames take 10000 bytes and just fit the second cap.
        EXPECT_EQ(DecodedSample::decode(file->data(), file->size(), 1998, error), nullptr);
        EXPECT_EQ(error, AUDIO_ERROR_MEM);
        EXPECT_NE(DecodedSample::decode(file->data(), file->size(), 10000, error), nullptr);
    }
}

TEST(AudioDecoderTest, ChangingTheRateOrChannelsOfALaterChainedPartIsRejected) {
    std::vector<uint8_t> chained = audiotest::encodeOgg(audiotest::sineWave(441, 22050, 2000, 1), 1, 22050);
    const std::vector<uint8_t> second =
        audiotest::encodeOgg(audiotest::sineWave(441, 44100, 2000, 2), 2, 44100, 0.0f, 99);
    chained.insert(chained.end(), second.begin(), second.end());
    int32_t error = AUDIO_OK;
    // One Ogg file appended to another makes a chained stream; open itself refuses this one,
    // before a frame is asked for.
    EXPECT_EQ(AudioDecoder::open(chained.data(), chained.size(), error), nullptr);
    EXPECT_EQ(error, AUDIO_ERROR_FILEFORM);
}

TEST(AudioDecoderTest, TheFuzzSeedIsAValidTinyOggFile) {
    std::ifstream file(RYX_TEST_SOURCE_DIR "/fuzz/corpus/AudioLoadFuzz/tone.ogg", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_LT(bytes.size(), 8192u);
    int32_t error = AUDIO_OK;
    const std::unique_ptr<DecodedSample> sample =
        DecodedSample::decode(bytes.data(), bytes.size(), 1 << 20, error);
    // A seed that can't be read leaves `bytes` empty, which passes the size check above, so it
    // shows here.
    ASSERT_NE(sample, nullptr) << error;
    EXPECT_EQ(sample->rate, 8000u);
}

} // namespace
