#include "SoundSynthesizer.h"
#include "ContentError.h"
#include "OggVorbisCodec.h"
#include "SoundBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

PcmAudio renderText(const std::string& text) {
    return SoundSynthesizer::render(SoundRecipe::parse(text, "test.sound"), 44100);
}

size_t firstAudible(const PcmAudio& audio, float threshold) {
    for (size_t i = 0; i < audio.samples.size(); ++i) {
        if (std::fabs(audio.samples[i]) > threshold) {
            return i;
        }
    }
    return audio.samples.size();
}

} // namespace

TEST(SoundSynthesizerTest, ToneHasItsLengthPeakAndPitch) {
    const PcmAudio tone = renderText("length 0.5\nsine freq 1000 amp 0.5\n");
    ASSERT_EQ(tone.samples.size(), 22050u);
    EXPECT_NEAR(tone.peak(), 0.5f, 0.001f);
    // A sine's RMS is its peak over the square root of two (the short ramps take a little off).
    EXPECT_NEAR(tone.rms(), 0.5f / std::sqrt(2.0f), 0.01f);
    // 1000 Hz: 1000 upward zero crossings in one second, so about 500 in half a second.
    int crossings = 0;
    for (size_t i = 1; i < tone.samples.size(); ++i) {
        crossings += tone.samples[i - 1] < 0.0f && tone.samples[i] >= 0.0f;
    }
    EXPECT_NEAR(crossings, 500, 2);
}

TEST(SoundSynthesizerTest, LayersStartAtTheirTimeAndRepeat) {
    const PcmAudio late = renderText("length 1\nsquare at 0.25 dur 0.1 freq 200 amp 0.4 attack 0\n");
    EXPECT_EQ(firstAudible(late, 0.01f), 11025u);
    EXPECT_NEAR(late.peak(), 0.4f, 0.001f);

    const PcmAudio repeated = renderText("length 1\nsquare dur 0.1 freq 200 amp 0.4 attack 0 repeat 3 0.3\n");
    EXPECT_GT(std::fabs(repeated.samples[size_t(0.65 * 44100)]), 0.3f);
    EXPECT_EQ(repeated.samples[size_t(0.95 * 44100)], 0.0f);
}

TEST(SoundSynthesizerTest, RecipeFaultsNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"sine freq 100\n", "test.sound: no length"},
        {"length 1\nsine freq high\n", "test.sound:2: 'high' is not a number"},
        {"length 1\nsine loudness 3\n", "test.sound:2: unknown key 'loudness'"},
        {"length 1\nflute\n", "test.sound:2: unknown statement 'flute'"},
        {"length 1\nsine dur -1\n", "test.sound:2: a positive number is needed"},
    };
    for (const auto& [text, message] : cases) {
        try {
            SoundRecipe::parse(text, "test.sound");
            ADD_FAILURE() << text;
        } catch (const ContentError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

TEST(SoundSynthesizerTest, FinishedSoundsShareOneLoudnessUnderThePeakLimit) {
    PcmAudio quiet = renderText("length 0.5\nsine freq 440 amp 0.05\n");
    SoundBuilder::finish(quiet, false);
    EXPECT_NEAR(quiet.rms(), SoundBuilder::TARGET_RMS, 0.002f);

    // A click is loud at its peak and quiet on average: the peak limit decides.
    PcmAudio click = renderText("length 0.5\nsine dur 0.01 freq 440 amp 0.05\n");
    SoundBuilder::finish(click, false);
    EXPECT_NEAR(click.peak(), SoundBuilder::PEAK_LIMIT, 0.002f);

    PcmAudio silence = renderText("length 0.5\n");
    SoundBuilder::finish(silence, true);
    EXPECT_EQ(silence.peak(), 0.0f);
}

TEST(SoundSynthesizerTest, LoopsCloseWithoutAJump) {
    // A tone that does not fit a whole number of cycles into the sound would click at the loop point.
    PcmAudio loop = renderText("length 1.05\nloop\nsine freq 97.3 amp 0.5 attack 0 release 0\n");
    SoundBuilder::finish(loop, true);
    ASSERT_EQ(loop.samples.size(),
              size_t(44100 * 1.05) - size_t(44100 * SoundBuilder::LOOP_CROSSFADE_SECONDS));
    const float jump = std::fabs(loop.samples.back() - loop.samples.front());
    float largestStep = 0.0f;
    for (size_t i = 1; i < loop.samples.size(); ++i) {
        largestStep = std::max(largestStep, std::fabs(loop.samples[i] - loop.samples[i - 1]));
    }
    // The seam is no larger a step than the tone's own steps.
    EXPECT_LE(jump, largestStep * 1.05f);
    EXPECT_GT(largestStep, 0.0f);
}

TEST(OggVorbisCodecTest, EncodedToneDecodesToTheSameLengthAndLevel) {
    const PcmAudio tone = renderText("length 0.25\nsine freq 440 amp 0.5\n");
    const std::string path = (std::filesystem::temp_directory_path() / "ryx_codec_test.ogg").string();
    OggVorbisCodec::encode(tone, 0.3f, path);
    const PcmAudio decoded = OggVorbisCodec::decode(path);
    std::filesystem::remove(path);
    EXPECT_EQ(decoded.sampleRate, 44100);
    EXPECT_EQ(decoded.channels, 1);
    EXPECT_EQ(decoded.samples.size(), tone.samples.size());
    EXPECT_NEAR(decoded.peak(), 0.5f, 0.03f);

    const unsigned char junk[] = "OggS but not really";
    EXPECT_THROW(OggVorbisCodec::decode(junk, sizeof junk, "junk.ogg"), ContentError);
}

TEST(SoundBuilderTest, TheSecondOfTwoPassesLoopsWithItsEchoes) {
    // Two passes of a one-second tune whose notes ring on past the pass's end.
    PcmAudio twoPasses = renderText("length 2.5\nsine freq 330 amp 0.5 attack 0 decay 0.3 repeat 2 1\n");
    const PcmAudio loop = SoundBuilder::secondPass(twoPasses, 1.0);
    ASSERT_EQ(loop.frames(), 44100u);
    // The loop's start holds the first pass's echo as well as the second pass's attack.
    EXPECT_NEAR(std::fabs(loop.samples.back() - loop.samples.front()), 0.0f, 0.05f);
    EXPECT_GT(loop.peak(), 0.5f);
    EXPECT_THROW(SoundBuilder::secondPass(twoPasses, 1.3), ContentError);
    EXPECT_NO_THROW(SoundBuilder::secondPass(twoPasses, 1.25));
}
