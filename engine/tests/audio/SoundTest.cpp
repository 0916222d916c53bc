/*
 * Plays short sounds through Sound and SoundChannel on the audio engine fixture and checks what
 * reaches the mixer: which channels exist, their frequency and position, and the bytes held by
 * samples. Comparing the channel list before and after a call tells which channel it added. Two
 * kinds of time move independently: clock.advance drives the minimum interval between plays, while
 * pull makes the mixer consume sound, so that channels run to their end. Pitch tests depend on the
 * engine's shared generator state and therefore seed it first.
 */
#include "audio/Sound.h"

#include "audio/AudioEngineFixture.h"
#include "audio/SoundChannel.h"
#include "core/Ryx.h"
#include "support/FatalErrorCapture.h"
#include "util/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace audiotest;
using namespace platform;

class SoundTest : public AudioEngineTest {
  protected:
    // Sorted so that two snapshots can be compared as whole vectors, whatever order the sound
    // system lists the handles in.
    static std::vector<AudioHandle> channelsOf(const Sound& sound) {
        std::vector<AudioHandle> channels;
        EXPECT_TRUE(audioSampleGetChannels(sound.pSample, channels));
        std::sort(channels.begin(), channels.end());
        return channels;
    }

    // The channel a call added to the sound.
    static AudioHandle newChannelOf(const Sound& sound, const std::vector<AudioHandle>& before) {
        for (AudioHandle channel : channelsOf(sound)) {
            if (std::find(before.begin(), before.end(), channel) == before.end()) {
                return channel;
            }
        }
        ADD_FAILURE() << "no new channel";
        return 0;
    }

    static float frequencyOf(AudioHandle channel) {
        float value = 0;
        EXPECT_TRUE(audioChannelGetAttribute(channel, AUDIO_ATTRIB_FREQ, value));
        return value;
    }

    // Plays three times with a pitch spread from a fixed seed; the generator's state afterwards.
    uint32_t randomStateAfterThreePlays() {
        Sound pitched(0, 8, writeWav("pitched.wav", 1000));
        pitched.minPitch = -0.2f;
        pitched.maxPitch = 0.3f;
        // Reseeding makes the runs comparable: equal end states show the same number of draws,
        // whether or not anything was heard.
        seedRandomGenerator(1234);
        for (int i = 0; i < 3; ++i) {
            pitched.play();
        }
        return randomState;
    }
};

TEST_F(SoundTest, PlaysAtAPitchDrawnFromTheEngineGenerator) {
    startAudioAtTestRate();
    Sound pitched(0, 8, writeWav("pitched.wav", 1000));
    pitched.minPitch = -0.2f;
    pitched.maxPitch = 0.3f;
    seedRandomGenerator(99);
    for (int i = 0; i < 4; ++i) {
        // Looks ahead at the number play() is about to draw, then puts the state back so that
        // play() draws the same one. A fraction of 0.5 would give the factor 1 - 0.2 + 0.5 * 0.5 =
        // 1.05, or 10500 Hz at the test rate of 10000.
        const uint32_t state = randomState;
        const double r = randomFraction();
        randomState = state;
        const std::vector<AudioHandle> before = channelsOf(pitched);
        pitched.play();
        const float factor =
            static_cast<float>(1.0 + pitched.minPitch + (pitched.maxPitch - pitched.minPitch) * r);
        EXPECT_NEAR(frequencyOf(newChannelOf(pitched, before)), RATE * factor, 0.01) << i;
        EXPECT_NE(randomState, state);
    }
}

TEST_F(SoundTest, ThePitchIsDrawnAlsoWhenAudioIsOff) {
    startAudioAtTestRate();
    const uint32_t withAudio = randomStateAfterThreePlays();
    engine->pRyxAudio.reset();
    setConfig("[RyxAudio]\r\nbNoAudio=Yes\r\n");
    startAudio();
    EXPECT_EQ(randomStateAfterThreePlays(), withAudio);
    EXPECT_EQ(audioErrorGetCode(), AUDIO_OK) << "a call was made without audio";
    // Now there is no audio object at all, a different case from one configured with bNoAudio.
    // Three numbers must still be drawn, or later random results would depend on the sound setup.
    engine->pRyxAudio.reset();
    EXPECT_EQ(randomStateAfterThreePlays(), withAudio) << "an engine without audio";
}

TEST_F(SoundTest, FrequenciesAreFactorsUpToOneHundredAndRatesAbove) {
    startAudioAtTestRate();
    Sound tone(0, 8, writeWav("tone.wav", 1000));
    // A value up to and including 100 multiplies the sample's rate, so 100 gives 100 * 10000 =
    // 1000000 Hz. Above that it is a rate in Hz, as with 44100. The negative value gives the
    // sample's own rate.
    const struct {
        float f;
        float expectedRate;
    } cases[] = {{44100, 44100}, {1.5f, 15000}, {100, 1000000}, {0.5f, 5000}, {-1, RATE}};
    for (const auto& c : cases) {
        SoundChannel channel(&tone);
        channel.setFrequency(c.f, 0);
        EXPECT_NEAR(frequencyOf(channel.channel), c.expectedRate, 0.01) << c.f;
    }
    for (int n : {12, -12, 0}) {
        const std::vector<AudioHandle> before = channelsOf(tone);
        tone.playSemitones(n);
        // The semitone base is 1.0595, not the exact twelfth root of two: 12 semitones give about
        // 20008 Hz instead of 20000, far outside the tolerance.
        EXPECT_NEAR(frequencyOf(newChannelOf(tone, before)), RATE * std::pow(1.0595, n), 0.01) << n;
    }
}

TEST_F(SoundTest, APlayWithinTheMinimumIntervalIsRefused) {
    startAudioAtTestRate();
    Sound click(0, 8, writeWav("click.wav", 1000));
    click.minInterval = 0.1;
    clock.advance(10);
    click.play();
    EXPECT_EQ(channelsOf(click).size(), 1u);
    clock.advance(0.05);
    click.play();
    EXPECT_EQ(channelsOf(click).size(), 1u);
    // This is 0.11 seconds after the first play but 0.06 after the refused one: the interval
    // counts from the last accepted play.
    clock.advance(0.06);
    click.play();
    EXPECT_EQ(channelsOf(click).size(), 2u);

    // A channel refused by the interval is stopped with its object.
    clock.advance(1);
    SoundChannel first(&click);
    first.play();
    {
        // Construction alone creates the channel, which makes four with first and the two plays
        // above.
        SoundChannel second(&click);
        second.play();
        EXPECT_FALSE(second.bPlayed);
        EXPECT_EQ(channelsOf(click).size(), 4u);
    }
    EXPECT_EQ(channelsOf(click).size(), 3u);
}

TEST_F(SoundTest, ARefusedPlayLeavesTheSoundsOnlyPlaybackAlone) {
    startAudioAtTestRate();
    // With one playback at most, an accepted second play would take over the running channel. The
    // refusal must come before that: the handle stays, and the position is still 100 frames of two
    // bytes, 200.
    Sound click(0, 1, writeWav("click.wav", 1000));
    click.minInterval = 0.1;
    clock.advance(10);
    click.play();
    const std::vector<AudioHandle> playing = channelsOf(click);
    pull(100);
    clock.advance(0.05);
    click.play();
    EXPECT_EQ(channelsOf(click), playing);
    EXPECT_EQ(audioChannelGetPosition(playing[0]), 200u);
}

TEST_F(SoundTest, TheMostPlaybacksTakeOverTheOneFurthestAlong) {
    startAudioAtTestRate();
    Sound step(0, 2, writeWav("step.wav", 1000));
    step.play();
    const AudioHandle oldest = channelsOf(step)[0];
    // Leaves the first playback 200 frames in and the second 100 when the third needs a place.
    // Both are short of 1000 frames, so neither has ended by itself.
    pull(100);
    step.play();
    pull(100);
    step.play();
    const std::vector<AudioHandle> channels = channelsOf(step);
    EXPECT_EQ(channels.size(), 2u);
    EXPECT_EQ(std::count(channels.begin(), channels.end(), oldest), 0);
}

TEST_F(SoundTest, ALostDeviceFreesTheSampleAndTheNextPlayLoadsItAgain) {
    startAudioAtTestRate();
    const int32_t bytesBefore = soundBytes;
    Sound step(0, 2, writeWav("step.wav", 1000));
    EXPECT_EQ(soundBytes, bytesBefore + 2000);
    stepMode(MODE_OK, MODE_PAUSED);
    EXPECT_NE(step.pSample, 0u);
    stepMode(MODE_PAUSED, MODE_FROZEN);
    EXPECT_EQ(step.pSample, 0u);
    EXPECT_EQ(soundBytes, bytesBefore);
    stepMode(MODE_FROZEN, MODE_PAUSED);
    stepMode(MODE_PAUSED, MODE_OK);
    step.play();
    EXPECT_NE(step.pSample, 0u);
    EXPECT_EQ(soundBytes, bytesBefore + 2000);

    // A purge keeps the sample while a channel of it plays.
    step.onPurge();
    EXPECT_NE(step.pSample, 0u);
    // Runs past the 1000 frames of the sound, so its channel has ended and the purge can free the
    // sample.
    pull(1100);
    step.onPurge();
    EXPECT_EQ(step.pSample, 0u);
}

TEST_F(SoundTest, BadInputIsFatalWithTheFailedCall) {
    startAudioAtTestRate();
    writeWholeFile(home.folder.file("broken.wav"), "RIFF....WAVEjunk");
    const std::u16string loadText =
        fatalTextOf([this] { Sound broken(0, 1, home.folder.wideFile("broken.wav")); });
    EXPECT_NE(loadText.find(
                  u"Error: BASS_ERROR_FILEFORM\n Statement: pSample = BASS_SampleLoad( true, "
                  u"f.block.pData, 0, f.block.size, savedMaxPlaybacks, bassFlags | BASS_SAMPLE_OVER_POS | "
                  u"BASS_SAMPLE_VAM)\n Function: Sound::recreateSound()"),
              std::u16string::npos)
        << wideToUtf8(loadText);
    const std::u16string channelText = fatalTextOf([] { SoundChannel orphan(nullptr); });
    EXPECT_NE(channelText.find(u"Statement: pSound != NULL"), std::u16string::npos)
        << wideToUtf8(channelText);
}

} // namespace

TEST_F(SoundTest, AStoppedChannelIsSilencedAndLetGo) {
    startAudioAtTestRate();
    Sound loop(0, 8, writeWav("loop.wav", 1000));
    {
        SoundChannel played(&loop);
        played.play();
        SoundChannel idle(&loop);
        ASSERT_EQ(channelsOf(loop).size(), 2u);
        played.stop();
        // idle was not played, yet it holds a channel that stop() must release too.
        idle.stop();
        EXPECT_TRUE(channelsOf(loop).empty());
        EXPECT_EQ(played.channel, 0u);
        // Nothing reaches the sound system any more, and the objects go without a second stop.
        played.setVolume(1.0f, 1.0);
        played.stop();
    }
    EXPECT_TRUE(channelsOf(loop).empty());
}
