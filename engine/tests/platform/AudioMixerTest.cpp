/*
 * Tests the mixer without a device: a test mixes a chosen number of frames and checks the values,
 * the channel's flags or its position. A Voice ties a source, either a SampleSource over frames
 * made here or a StreamSource over a decoder, to a MixerChannel. The output is interleaved stereo
 * on the scale of 16-bit samples, so frame n has its left value at 2 * n and its right at 2 * n +
 * 1. Position and slides live in the channel, so a further mix goes on where the last one stopped.
 */
#include "platform/sdl/AudioDecoder.h"
#include "platform/sdl/AudioMixer.h"
#include "platform/sdl/SampleSource.h"
#include "platform/sdl/StreamSource.h"
#include "ryx/platform/Audio.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

std::shared_ptr<DecodedSample> makeSample(std::vector<int16_t> pcm, uint32_t channels, uint32_t rate) {
    auto sample = std::make_shared<DecodedSample>();
    sample->pcm = std::move(pcm);
    sample->channels = channels;
    sample->rate = rate;
    sample->bitsPerSample = 16;
    return sample;
}

// One channel playing a source, with its attributes at the source's defaults.
struct Voice {
    Voice(std::unique_ptr<MixerSource> playedSource, float frequency) : source(std::move(playedSource)) {
        // A raw pointer to what `source` owns, so the Voice has to live for as long as its channel
        // is mixed.
        mixer.source = source.get();
        mixer.volume.set(1);
        mixer.pan.set(0);
        mixer.frequency.set(frequency);
        mixer.bPlaying = true;
    }
    std::unique_ptr<MixerSource> source;
    MixerChannel mixer;
};

Voice sampleVoice(std::vector<int16_t> pcm, uint32_t channels, uint32_t rate, bool bLoop) {
    // The frequency starts at the sample's own rate: on a device of the same rate, one output
    // frame moves one source frame on.
    return Voice(std::make_unique<SampleSource>(makeSample(std::move(pcm), channels, rate), bLoop),
                 static_cast<float>(rate));
}

std::vector<float> mixVoices(std::vector<MixerChannel*> channels, uint32_t deviceRate, uint32_t frames) {
    // Starts from silence at each call, with room for two sides per frame whatever the sources'
    // channel count.
    std::vector<float> out(2 * frames);
    AudioMixer::mix(channels.data(), channels.size(), deviceRate, out.data(), frames);
    return out;
}

std::vector<int16_t> mixToPcm(MixerChannel& channel, uint32_t deviceRate, uint32_t frames) {
    const std::vector<float> mixed = mixVoices({&channel}, deviceRate, frames);
    std::vector<int16_t> out(mixed.size());
    AudioMixer::toPcm16(mixed.data(), out.data(), mixed.size());
    return out;
}

TEST(AudioMixerTest, VolumeAndPanSetTheLevelOfEachSide) {
    struct Case {
        uint32_t channels;
        float volume;
        float pan;
        float left;
        float right;
    };
    // Mono sources hold 10000; stereo sources 10000 left and -8000 right. Pan is a balance.
    const Case cases[] = {
        {1, 1.0f, 0.0f, 10000, 10000}, {1, 0.5f, 0.0f, 5000, 5000},  {1, 1.0f, -1.0f, 10000, 0},
        {1, 1.0f, 1.0f, 0, 10000},     {1, 0.8f, 0.5f, 4000, 8000},  {1, 0.8f, -0.25f, 8000, 6000},
        {2, 1.0f, 0.0f, 10000, -8000}, {2, 0.5f, 0.5f, 2500, -4000}, {2, 1.0f, -1.0f, 10000, 0},
        {1, 0.0f, 0.3f, 0, 0},
    };
    // Pan lowers the side it moves away from and leaves the other alone: volume 0.8 and pan 0.5
    // give 10000 * 0.8 * 0.5 = 4000 left and 8000 right.
    for (const Case& c : cases) {
        std::vector<int16_t> pcm;
        for (int i = 0; i < 64; ++i) {
            pcm.push_back(10000);
            if (c.channels == 2) {
                pcm.push_back(-8000);
            }
        }
        Voice voice = sampleVoice(pcm, c.channels, 44100, false);
        voice.mixer.volume.set(c.volume);
        voice.mixer.pan.set(c.pan);
        const std::vector<float> out = mixVoices({&voice.mixer}, 44100, 16);
        SCOPED_TRACE(testing::Message()
                     << "channels " << c.channels << " volume " << c.volume << " pan " << c.pan);
        // Frame 15, the last of the 16 mixed.
        EXPECT_NEAR(out[30], c.left, 0.5);
        EXPECT_NEAR(out[31], c.right, 0.5);
    }
}

TEST(AudioMixerTest, ChannelsAddUpAndTheSumIsClippedTo16Bits) {
    Voice first = sampleVoice(std::vector<int16_t>(64, 20000), 1, 44100, false);
    Voice second = sampleVoice(std::vector<int16_t>(64, 20000), 1, 44100, false);
    second.mixer.volume.set(0.25f);
    const std::vector<float> mixed = mixVoices({&first.mixer, &second.mixer}, 44100, 8);
    EXPECT_FLOAT_EQ(mixed[0], 25000);
    second.mixer.volume.set(1);
    std::vector<int16_t> out(2);
    // Both values lie outside the 16-bit range, where a plain cast has no defined result, so
    // toPcm16 has to limit them first.
    const float loud[] = {40000.0f, -40000.0f};
    AudioMixer::toPcm16(loud, out.data(), 2);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
}

// A looping tone of whole periods played for one second at the device's rate: its rising zero crossings
// count the frequency heard.
TEST(AudioMixerTest, EveryChannelIsResampledFromItsFrequencyToTheDeviceRate) {
    struct Case {
        double toneHz;
        uint32_t sampleRate;
        float frequency;
        uint32_t deviceRate;
        int heardHz;
    };
    const Case cases[] = {
        {441, 44100, 88200, 44100, 882}, // twice the tone's frequency
        {441, 44100, 44100, 44100, 441},
        {441, 22050, 22050, 44100, 441}, // the sample's rate differs from
                                         // the device's
        {400, 48000, 48000, 44100, 400},
        {441, 44100, 44100, 22050, 441},
        {441, 44100, 33075, 22050, 330},
    };
    // heardHz is toneHz * frequency / sampleRate, whatever the device's rate: 441 * 33075 / 44100
    // is 330.75, and the tolerance of 1 covers the fraction.
    for (const Case& c : cases) {
        const auto period = static_cast<uint32_t>(c.sampleRate / c.toneHz);
        // Forty whole periods, of 100 frames each for 441 Hz at 44100, so that the loop's seam
        // continues the wave and adds no crossing.
        Voice voice =
            sampleVoice(audiotest::sineWave(c.toneHz, c.sampleRate, 40 * period, 1), 1, c.sampleRate, true);
        voice.mixer.frequency.set(c.frequency);
        const std::vector<int16_t> out = mixToPcm(voice.mixer, c.deviceRate, c.deviceRate);
        SCOPED_TRACE(testing::Message()
                     << "tone " << c.toneHz << " at " << c.frequency << " Hz on " << c.deviceRate);
        EXPECT_NEAR(audiotest::countRisingCrossings(out, 2, 0, c.deviceRate), c.heardHz, 1);
        EXPECT_NEAR(*std::max_element(out.begin(), out.end()), 16000, 400);
    }
}

TEST(AudioMixerTest, SlidesReachTheirTargetsAfterTheirTimeWhateverTheMixingPieces) {
    constexpr uint32_t DEVICE_RATE = 10000;
    for (uint32_t piece : {1000u, 37u, 1u}) {
        Voice voice = sampleVoice(std::vector<int16_t>(4000, 10000), 1, DEVICE_RATE, true);
        // Slides of a MixerChannel are timed in output frames: volume falls by 0.001 a frame until
        // frame 1000, and pan arrives at frame 500.
        voice.mixer.volume.slide(0.0f, 1000);
        voice.mixer.pan.slide(1.0f, 500);
        std::vector<float> out;
        for (uint32_t mixed = 0; mixed < 1200; mixed += piece) {
            // The last piece is cut to what is left, so that 1200 frames come out for each size:
            // 32 pieces of 37 and one of 16.
            const std::vector<float> part =
                mixVoices({&voice.mixer}, DEVICE_RATE, std::min(piece, 1200 - mixed));
            out.insert(out.end(), part.begin(), part.end());
        }
        SCOPED_TRACE(testing::Message() << "pieces of " << piece);
        // Frame 250: volume 0.75, pan 0.5 -> left 0.75 * 0.5, right 0.75.
        EXPECT_NEAR(out[2 * 250], 3750, 10);
        EXPECT_NEAR(out[2 * 250 + 1], 7500, 10);
        // Frame 500: pan has arrived at 1, volume is half way.
        EXPECT_NEAR(out[2 * 500], 0, 10);
        EXPECT_NEAR(out[2 * 500 + 1], 5000, 10);
        // One frame before the end the volume is 0.001, which leaves 10 of 10000.
        EXPECT_NEAR(out[2 * 999 + 1], 10, 10);
        EXPECT_EQ(out[2 * 1100 + 1], 0);
        EXPECT_FALSE(voice.mixer.isSliding());
        // Compared exactly: a finished slide holds the target itself, with no rounding left over
        // from its steps.
        EXPECT_EQ(voice.mixer.volume.value, 0.0f);
        EXPECT_EQ(voice.mixer.pan.value, 1.0f);
        // A volume of zero alone doesn't stop a channel; that takes bStopAfterFade, as in the
        // fade-out test below.
        EXPECT_TRUE(voice.mixer.bPlaying);
    }
}

TEST(AudioMixerTest, AFrequencySlideMovesThePositionByTheAverageRate) {
    Voice voice = sampleVoice(audiotest::rampWave(8000, 1), 1, 10000, false);
    voice.mixer.frequency.slide(20000, 1000);
    mixVoices({&voice.mixer}, 10000, 1000);
    // 1000 frames at a rate rising evenly from 1x to 2x: 1500 source frames.
    EXPECT_NEAR(voice.mixer.frame, 1500, 1);
    EXPECT_EQ(voice.mixer.frequency.value, 20000.0f);
    mixVoices({&voice.mixer}, 10000, 100);
    // The finished slide leaves the rate at 2x, so 100 more frames add 200.
    EXPECT_NEAR(voice.mixer.frame, 1700, 1);
}

TEST(AudioMixerTest, AFadeOutStopsTheChannelWhenItsSlideEnds) {
    Voice voice = sampleVoice(std::vector<int16_t>(64, 10000), 1, 10000, true);
    voice.mixer.volume.slide(0.0f, 100);
    voice.mixer.bStopAfterFade = true;
    const std::vector<float> out = mixVoices({&voice.mixer}, 10000, 300);
    EXPECT_NEAR(out[2 * 50], 5000, 10);
    EXPECT_EQ(out[2 * 100], 0);
    EXPECT_FALSE(voice.mixer.bPlaying);
    EXPECT_TRUE(voice.mixer.bFadedOut);
    EXPECT_FALSE(voice.mixer.bEnded);
    // The channel stopped at frame 100 of the 300 mixed. Its position counts on over the 64-frame
    // loop instead of wrapping, and bFadedOut rather than bEnded tells why it stopped.
    EXPECT_EQ(voice.mixer.frame, 100);
}

TEST(AudioMixerTest, ASampleThatDoesNotLoopEndsAfterItsLastFrame) {
    // Steps of 1, 1.5 and 100 source frames: the last goes from frame 0 straight to the end of the
    // sample, yet that first frame must still be heard.
    for (float frequency : {10000.0f, 15000.0f, 1000000.0f}) {
        Voice voice = sampleVoice(std::vector<int16_t>(100, 1000), 1, 10000, false);
        voice.mixer.frequency.set(frequency);
        const std::vector<float> out = mixVoices({&voice.mixer}, 10000, 200);
        EXPECT_FALSE(voice.mixer.bPlaying);
        EXPECT_TRUE(voice.mixer.bEnded);
        EXPECT_EQ(out[2 * 199], 0);
        EXPECT_EQ(out[0], 1000);
    }
}

TEST(AudioMixerTest, ALoopingSampleWrapsToItsFirstFrame) {
    Voice voice = sampleVoice(audiotest::rampWave(100, 2), 2, 10000, true);
    const std::vector<float> out = mixVoices({&voice.mixer}, 10000, 250);
    for (int i = 0; i < 250; ++i) {
        ASSERT_EQ(out[2 * i], i % 100) << "frame " << i;
    }
    // The channel's own position is 250; fileFrame brings it back into the file, 250 % 100 = 50.
    EXPECT_EQ(voice.source->fileFrame(voice.mixer.frame), 50);
}

std::unique_ptr<MixerSource> streamOf(const std::vector<uint8_t>& file, bool bLoop) {
    int32_t error = AUDIO_OK;
    std::unique_ptr<AudioDecoder> decoder = AudioDecoder::open(file.data(), file.size(), error);
    // EXPECT, because ASSERT needs a function that returns void. Each caller keeps `file` in a
    // local variable that outlives the voice.
    EXPECT_NE(decoder, nullptr) << error;
    return std::make_unique<StreamSource>(std::move(decoder), bLoop);
}

TEST(AudioMixerTest, ALoopingStreamWrapsWithoutAGap) {
    // 5003 frames: no multiple of the stream's decoding pieces.
    const std::vector<uint8_t> wav = audiotest::makeWav(audiotest::rampWave(5003, 2), 2, 22050);
    Voice voice(streamOf(wav, true), 22050);
    std::vector<float> out;
    // 16000 frames are three passes of 5003 and 991 more; in pieces of 1000, each seam falls
    // inside a piece.
    for (int piece = 0; piece < 16; ++piece) {
        const std::vector<float> part = mixVoices({&voice.mixer}, 22050, 1000);
        out.insert(out.end(), part.begin(), part.end());
    }
    for (int i = 0; i < 16000; ++i) {
        ASSERT_EQ(out[2 * i], i % 5003) << "frame " << i;
    }
    EXPECT_TRUE(voice.mixer.bPlaying);
    EXPECT_EQ(voice.source->fileFrame(voice.mixer.frame), 16000 % 5003);
}

TEST(AudioMixerTest, AnOggStreamPlaysTheSameFramesAsTheWholeDecodedFileLoopAfterLoop) {
    const std::vector<uint8_t> ogg = audiotest::encodeOgg(audiotest::sineWave(440, 22050, 3000, 1), 1, 22050);
    int32_t error = AUDIO_OK;
    const std::unique_ptr<DecodedSample> whole =
        DecodedSample::decode(ogg.data(), ogg.size(), 1 << 20, error);
    ASSERT_NE(whole, nullptr) << error;
    const int64_t length = whole->frames();
    Voice voice(streamOf(ogg, true), 22050);
    voice.mixer.volume.set(1);
    // Ends ten frames into the fourth pass, so three seams are crossed. At the source's own rate,
    // full volume and centred pan, an output value must equal the decoded one exactly.
    const std::vector<float> out = mixVoices({&voice.mixer}, 22050, static_cast<uint32_t>(3 * length + 10));
    for (int64_t i = 0; i < 3 * length + 10; ++i) {
        ASSERT_EQ(out[2 * i], whole->pcm[i % length]) << "frame " << i;
    }
}

TEST(AudioMixerTest, AStreamThatDoesNotLoopEnds) {
    const std::vector<uint8_t> wav = audiotest::makeWav(audiotest::rampWave(3000, 1), 1, 22050);
    Voice voice(streamOf(wav, false), 22050);
    mixVoices({&voice.mixer}, 22050, 4000);
    EXPECT_TRUE(voice.mixer.bEnded);
    // Of the 4000 frames asked for, 3000 exist, and the position stays at the end instead of going
    // back to 0.
    EXPECT_EQ(voice.source->fileFrame(voice.mixer.frame), 3000);
}

} // namespace
