/*
 * Tests the public audio calls, from opening a device to freeing it. The AudioSystemTest fixture
 * puts a scripted backend under them, whose mixing happens when a test calls pull, so positions,
 * slides and ends can be checked to the frame. File bytes become a sample, which hands out
 * channels, or a stream, which is played directly; all are named by handles. A call that fails
 * says so in its result, and audioErrorGetCode gives the reason. The AudioDeviceTest cases use the
 * SDL backend instead, with its driver chosen through SDL_AUDIODRIVER.
 */
#include "ryx/platform/Audio.h"
#include "ryx/platform/AudioBackend.h"
#include "ryx/platform/Clock.h"
#include "ryx/platform/Headless.h"
#include "support/AudioFixtures.h"
#include "support/ScriptedAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace platform;

class AudioSystemTest : public ::testing::Test {
  protected:
    static constexpr uint32_t RATE = 10000;

    void SetUp() override {
        // The scripted system counts these from 0, but audioInit and audioGetDeviceInfo count them
        // from 1, as their 0 is the silent device. Tests change `sound` later and the backend
        // follows, so it refers to this very object.
        sound.devices = {{"Speakers", "fake", true}, {"Headphones", "fake", false}};
        setAudioBackend(std::make_unique<audiotest::ScriptedBackend>(sound));
    }
    void TearDown() override {
        // Closes the device before its backend is replaced, and drops the backend before `sound`,
        // which it refers to, is destroyed. After a test that left no device open audioFree fails,
        // and its result is ignored. Backend and counter source are set for the whole process, so
        // both are reset for the next test.
        audioFree();
        setAudioBackend(nullptr);
        setCounterSource({}, 0);
    }

    void openSpeakers() { ASSERT_TRUE(audioInit(AUDIO_DEFAULT_DEVICE, RATE, AUDIO_DEVICE_3D)); }

    std::vector<int16_t> pull(uint32_t frames) {
        std::vector<int16_t> out(2 * frames);
        // Takes the place of the sound system asking for its next block: the scripted device's
        // channels move on here, by `frames` device frames, and not between calls.
        sound.render(out.data(), frames);
        return out;
    }

    // A sample of `frames` frames holding `level`, at the device's rate.
    static AudioHandle loadLevel(uint32_t frames, int16_t level, uint32_t maxPlaybacks, uint32_t flags,
                                 uint32_t channels = 1) {
        // The file has the device's rate, so a channel starts out moving one source frame per
        // output frame. The handle is returned unchecked, as some tests expect 0.
        const std::vector<uint8_t> wav =
            audiotest::makeWav(std::vector<int16_t>(frames * channels, level), channels, RATE);
        return audioSampleLoad(wav.data(), static_cast<uint32_t>(wav.size()), maxPlaybacks, flags);
    }

    audiotest::ScriptedSoundSystem sound;
};

TEST_F(AudioSystemTest, ReportsItsVersionAndTheDocumentedErrorNames) {
    EXPECT_EQ(audioGetVersion(), 0x02040a08u);
    const std::pair<int32_t, std::string> names[] = {
        {0, "BASS_OK"},
        {1, "BASS_ERROR_MEM"},
        {3, "BASS_ERROR_DRIVER"},
        {5, "BASS_ERROR_HANDLE"},
        {8, "BASS_ERROR_INIT"},
        {14, "BASS_ERROR_ALREADY"},
        {18, "BASS_ERROR_NOCHAN"},
        {23, "BASS_ERROR_DEVICE"},
        {41, "BASS_ERROR_FILEFORM"},
        {46, "BASS_ERROR_BUSY"},
        {-1, "BASS_ERROR_UNKNOWN"},
    };
    for (const auto& [code, name] : names) {
        // Stops on null first, because comparing a null pointer with a std::string is undefined.
        ASSERT_NE(audioErrorName(code), nullptr) << code;
        EXPECT_EQ(audioErrorName(code), name);
    }
    // A code without a name gives null, even when it lies between named ones; -1 has a name and -2
    // has none.
    for (int32_t unnamed : {11, 12, 15, 47, -2}) {
        EXPECT_EQ(audioErrorName(unnamed), nullptr) << unnamed;
    }
}

// Half a millisecond of work for a block of 100 ms: a load of 0.5 %, smoothed to a tenth of it; none once
// the device is gone.
TEST_F(AudioSystemTest, TheLoadFigureEndsWithTheDevice) {
    int64_t ticks = 0;
    // Each read of the counter is 500 ticks later than the one before, at a million ticks a
    // second, so two reads around the mixing are 0.5 ms apart.
    setCounterSource([&] { return ticks += 500; }, 1'000'000);
    openSpeakers();
    // 1000 frames at 10000 a second: the block of 100 ms.
    pull(RATE / 10);
    EXPECT_NEAR(audioGetCPU(), 0.05f, 1e-6f);
    ASSERT_TRUE(audioFree());
    EXPECT_EQ(audioGetCPU(), 0.0f);
}

TEST_F(AudioSystemTest, ConfigurationKeepsTheKnownOptions) {
    EXPECT_TRUE(audioSetConfig(AUDIO_CONFIG_DEV_DEFAULT, 1));
    EXPECT_TRUE(audioSetConfig(AUDIO_CONFIG_UNICODE, 1));
    EXPECT_EQ(audioGetConfig(AUDIO_CONFIG_UNICODE), 1u);
    // An unknown option gets the type error, not the parameter error of a value out of range. No
    // device is open in this test, as the configuration doesn't need one.
    EXPECT_FALSE(audioSetConfig(99, 1));
    EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_ILLTYPE);
}

TEST_F(AudioSystemTest, ListsTheSilentDeviceFirstThenTheSoundSystemsDevices) {
    AudioDeviceInfo info;
    ASSERT_TRUE(audioGetDeviceInfo(0, info));
    EXPECT_EQ(info.driver, "");
    EXPECT_EQ(info.flags, AUDIO_DEVICE_ENABLED);
    ASSERT_TRUE(audioGetDeviceInfo(1, info));
    EXPECT_EQ(info.name, "Speakers");
    EXPECT_EQ(info.driver, "fake");
    EXPECT_EQ(info.flags, AUDIO_DEVICE_ENABLED | AUDIO_DEVICE_DEFAULT);
    ASSERT_TRUE(audioGetDeviceInfo(2, info));
    EXPECT_EQ(info.flags, AUDIO_DEVICE_ENABLED);
    EXPECT_FALSE(audioGetDeviceInfo(3, info));
    EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_DEVICE);
    EXPECT_FALSE(audioGetDeviceInfo(-1, info));

    // Device 2 is the scripted system's second. AUDIO_DEVICE_INIT must then show on it and not on
    // its neighbour.
    ASSERT_TRUE(audioInit(2, RATE, 0));
    ASSERT_TRUE(audioGetDeviceInfo(2, info));
    EXPECT_EQ(info.flags, AUDIO_DEVICE_ENABLED | AUDIO_DEVICE_INIT);
    ASSERT_TRUE(audioGetDeviceInfo(1, info));
    EXPECT_EQ(info.flags & AUDIO_DEVICE_INIT, 0u);
}

// A headless engine started after a windowed one in the same process gets the silent backend again,
// whose device follows the caller's clock, not the sound system's real-time one.
TEST_F(AudioSystemTest, TheDefaultBackendFollowsThePlatformInUse) {
    setAudioBackend(nullptr);
    AudioDeviceInfo info;
    // What a windowed platform lists depends on the machine, so the answer is kept to compare with
    // after the switch to headless and back.
    const bool bWindowedHasADevice = audioGetDeviceInfo(1, info);
    setHeadlessPlatform(true);
    EXPECT_FALSE(audioGetDeviceInfo(1, info));
    setHeadlessPlatform(false);
    EXPECT_EQ(audioGetDeviceInfo(1, info), bWindowedHasADevice);
    // Without a device both platforms answer alike and the checks above can't tell them apart, so
    // the test reports itself as skipped.
    if (!bWindowedHasADevice) {
        GTEST_SKIP() << "this machine's sound system lists no device";
    }
}

TEST_F(AudioSystemTest, AFailingDefaultDeviceReportsItsErrorAndTheNextDeviceStillOpens) {
    // Keyed by the scripted system's own index: 0 is the speakers, reached both as the default
    // device and as device 1.
    sound.failures[0] = AUDIO_ERROR_BUSY;
    // The start-up order: the default device, every other listed device, then the silent device.
    EXPECT_FALSE(audioInit(AUDIO_DEFAULT_DEVICE, RATE, AUDIO_DEVICE_3D));
    EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_BUSY);
    // Reading the code doesn't clear it, so it can be read again for its name.
    EXPECT_STREQ(audioErrorName(audioErrorGetCode()), "BASS_ERROR_BUSY");
    EXPECT_FALSE(audioInit(1, RATE, AUDIO_DEVICE_3D));
    EXPECT_TRUE(audioInit(2, RATE, AUDIO_DEVICE_3D));
    // Three calls, three attempts: audioInit tries the device it is given and doesn't go on to
    // another, so the start-up order is the caller's work.
    EXPECT_EQ(sound.attempts, (std::vector<size_t>{0, 0, 1}));
    AudioInfo info;
    ASSERT_TRUE(audioGetInfo(info));
    EXPECT_EQ(info.freq, RATE);
    EXPECT_EQ(info.initflags, AUDIO_DEVICE_3D);
    EXPECT_EQ(info.latency, 10u);
    EXPECT_EQ(info.speakers, 2u);
    EXPECT_EQ(info.flags & AUDIO_CAPS_CONTINUOUSRATE, AUDIO_CAPS_CONTINUOUSRATE);
}

TEST_F(AudioSystemTest, WhenEveryDeviceFailsTheSilentDeviceStillOpens) {
    sound.failures = {{0, AUDIO_ERROR_DRIVER}, {1, AUDIO_ERROR_DRIVER}};
    EXPECT_FALSE(audioInit(AUDIO_DEFAULT_DEVICE, RATE, 0));
    EXPECT_FALSE(audioInit(2, RATE, 0));
    EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_DRIVER);
    // The silent device doesn't depend on the sound system: it opens when both scripted devices
    // fail and, further down, when none is listed.
    EXPECT_TRUE(audioInit(AUDIO_SILENT_DEVICE, RATE, 0));
    AudioDeviceInfo info;
    ASSERT_TRUE(audioGetDeviceInfo(0, info));
    EXPECT_EQ(info.flags, AUDIO_DEVICE_ENABLED | AUDIO_DEVICE_INIT);

    sound.devices.clear();
    EXPECT_TRUE(audioFree());
    // With an empty list there is nothing to try, so the error is about the device and not the
    // driver error still set in `failures`.
    EXPECT_FALSE(audioInit(AUDIO_DEFAULT_DEVICE, RATE, 0));
    EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_DEVICE);
    EXPECT_TRUE(audioInit(AUDIO_SILENT_DEVICE, RATE, 0));
}

TEST_F(AudioSystemTest, CallsNeedAnOpenDeviceAndValidHandles) {
    AudioInfo info;
    EXPECT_FALSE(audioGetInfo(info));
    EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_INIT);
    EXPECT_FALSE(audioFree());
    EXPECT_FALSE(audioPause());
    EXPECT_FALSE(audioUpdate());
    EXPECT_EQ(loadLevel(10, 1, 1, 0), 0u);
    EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_INIT);
    EXPECT_FALSE(audioInit(AUDIO_DEFAULT_DEVICE, 0, 0));
    EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_ILLPARAM);

    openSpeakers();
    // One device at a time: even a different one is refused until audioFree.
    EXPECT_FALSE(audioInit(AUDIO_SILENT_DEVICE, RATE, 0));
    EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_ALREADY);
    EXPECT_FALSE(audioChannelPlay(12345, false));
    EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_HANDLE);
    // Queries about an unknown handle answer with a value of their own, such as stopped, so a
    // caller can ask about a channel that has already gone.
    EXPECT_EQ(audioChannelIsActive(12345), AUDIO_ACTIVE_STOPPED);
    EXPECT_EQ(audioChannelGetPosition(12345), AUDIO_INVALID_POSITION);
    EXPECT_EQ(audioSampleGetChannel(12345), 0u);
    EXPECT_EQ(loadLevel(10, 1, 0, 0), 0u);
    EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_ILLPARAM);
    const AudioHandle sample = loadLevel(10, 1, 1, 0);
    // The handle is valid but names a sample, so the stream call refuses it and leaves the sample
    // for the next line to free. After that the handle is no longer valid.
    EXPECT_FALSE(audioStreamFree(sample));
    EXPECT_TRUE(audioSampleFree(sample));
    EXPECT_FALSE(audioSampleFree(sample));
}

TEST_F(AudioSystemTest, ASampleReportsItsRateLengthAndLimitAndItsChannelsStartWithThem) {
    openSpeakers();
    const std::vector<uint8_t> wav = audiotest::makeWav(std::vector<int16_t>(2 * 300, 5), 2, 22050);
    const AudioHandle sample = audioSampleLoad(wav.data(), static_cast<uint32_t>(wav.size()), 3,
                                               AUDIO_SAMPLE_OVER_POS | AUDIO_SAMPLE_VAM);
    ASSERT_NE(sample, 0u);
    AudioSampleInfo info;
    ASSERT_TRUE(audioSampleGetInfo(sample, info));
    EXPECT_EQ(info.freq, 22050u);
    // Lengths are in bytes of 16-bit data: 300 frames * 2 channels * 2 bytes = 1200.
    EXPECT_EQ(info.length, 1200u);
    EXPECT_EQ(info.chans, 2u);
    EXPECT_EQ(info.max, 3u);
    EXPECT_EQ(info.origres, 16u);
    EXPECT_EQ(info.flags, AUDIO_SAMPLE_OVER_POS | AUDIO_SAMPLE_VAM);

    const AudioHandle channel = audioSampleGetChannel(sample);
    ASSERT_NE(channel, 0u);
    EXPECT_EQ(audioChannelIsActive(channel), AUDIO_ACTIVE_STOPPED);
    float value = 0;
    ASSERT_TRUE(audioChannelGetAttribute(channel, AUDIO_ATTRIB_FREQ, value));
    EXPECT_EQ(value, 22050.0f);
    ASSERT_TRUE(audioChannelGetAttribute(channel, AUDIO_ATTRIB_VOL, value));
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(audioChannelGetLength(channel), 1200u);
}

TEST_F(AudioSystemTest, AttributesAreHeldInTheirRangesAndFrequencyZeroMeansTheOwnRate) {
    openSpeakers();
    const AudioHandle channel = audioSampleGetChannel(loadLevel(100, 1, 1, 0));
    struct Case {
        uint32_t attribute;
        float set;
        float expected;
    };
    const Case cases[] = {
        {AUDIO_ATTRIB_VOL, 1.5f, 1.0f},       {AUDIO_ATTRIB_VOL, -0.5f, 0.0f},
        {AUDIO_ATTRIB_PAN, -3.0f, -1.0f},     {AUDIO_ATTRIB_PAN, 0.25f, 0.25f},
        {AUDIO_ATTRIB_FREQ, 44100.0f, 44100}, {AUDIO_ATTRIB_FREQ, 0.0f, RATE},
        {AUDIO_ATTRIB_FREQ, 5.0f, 100},       {AUDIO_ATTRIB_FREQ, 2205000.0f, 2205000},
        {AUDIO_ATTRIB_FREQ, 5e7f, 38400000},
    };
    // Volume is held in 0 to 1, pan in -1 to 1 and frequency in 100 to 38400000, so a frequency of
    // 5 becomes 100. Zero is not raised to 100 but gives the sample's own rate, which loadLevel
    // set to RATE.
    for (const Case& c : cases) {
        ASSERT_TRUE(audioChannelSetAttribute(channel, c.attribute, c.set));
        float value = 0;
        ASSERT_TRUE(audioChannelGetAttribute(channel, c.attribute, value));
        EXPECT_EQ(value, c.expected) << c.attribute << " set to " << c.set;
    }
    // Unlike a low or high frequency, a negative one is refused instead of moved into the range.
    EXPECT_FALSE(audioChannelSetAttribute(channel, AUDIO_ATTRIB_FREQ, -1.0f));
    EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_ILLPARAM);
    EXPECT_FALSE(audioChannelSetAttribute(channel, 9, 1.0f));
    EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_ILLTYPE);
}

TEST_F(AudioSystemTest, AFullSampleTakesOverItsChannelFurthestAlong) {
    openSpeakers();
    const AudioHandle sample = loadLevel(1000, 100, 2, AUDIO_SAMPLE_OVER_POS);
    const AudioHandle first = audioSampleGetChannel(sample);
    const AudioHandle second = audioSampleGetChannel(sample);
    // `second` plays for 150 frames and `first` for 50, so the channel furthest along is not the
    // one made first.
    ASSERT_TRUE(audioChannelPlay(second, false));
    pull(100);
    ASSERT_TRUE(audioChannelPlay(first, false));
    pull(50);
    const AudioHandle third = audioSampleGetChannel(sample);
    ASSERT_NE(third, 0u);
    // The channel taken over is gone, not just stopped. This query answers stopped for its invalid
    // handle and also sets the handle error, which is read before another call can change it.
    EXPECT_EQ(audioChannelIsActive(second), AUDIO_ACTIVE_STOPPED);
    EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_HANDLE);
    EXPECT_EQ(audioChannelIsActive(first), AUDIO_ACTIVE_PLAYING);
    std::vector<AudioHandle> channels;
    ASSERT_TRUE(audioSampleGetChannels(sample, channels));
    EXPECT_EQ(channels, (std::vector<AudioHandle>{first, third}));
}

TEST_F(AudioSystemTest, AFullSampleCanTakeOverItsQuietestChannelInstead) {
    openSpeakers();
    const AudioHandle sample = loadLevel(1000, 100, 2, AUDIO_SAMPLE_OVER_VOL);
    const AudioHandle loud = audioSampleGetChannel(sample);
    const AudioHandle quiet = audioSampleGetChannel(sample);
    // At 0.2 the unplayed channel is the quieter one, while `loud` gets 100 frames along; a choice
    // by position would take `loud`.
    ASSERT_TRUE(audioChannelSetAttribute(quiet, AUDIO_ATTRIB_VOL, 0.2f));
    ASSERT_TRUE(audioChannelPlay(loud, false));
    pull(100);
    ASSERT_NE(audioSampleGetChannel(sample), 0u);
    EXPECT_EQ(audioChannelIsActive(loud), AUDIO_ACTIVE_PLAYING);
    float volume = 0;
    EXPECT_FALSE(audioChannelGetAttribute(quiet, AUDIO_ATTRIB_VOL, volume));
    EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_HANDLE);
}

TEST_F(AudioSystemTest, WithoutTakeOverAnUnplayedChannelHoldsItsPlaybackUntilStopped) {
    openSpeakers();
    const AudioHandle sample = loadLevel(1000, 100, 1, 0);
    const AudioHandle held = audioSampleGetChannel(sample);
    ASSERT_NE(held, 0u);
    // A channel that was not played doesn't move and so doesn't end: time alone won't free the
    // sample's one playback.
    pull(500);
    EXPECT_EQ(audioSampleGetChannel(sample), 0u);
    EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_NOCHAN);
    ASSERT_TRUE(audioChannelStop(held));
    // Stopping a sample's channel removes it, so it can't be played again; a stream stays after a
    // stop.
    EXPECT_FALSE(audioChannelPlay(held, false));
    const AudioHandle next = audioSampleGetChannel(sample);
    ASSERT_NE(next, 0u);
    ASSERT_TRUE(audioChannelPlay(next, false));
    pull(1500);
    // Played to its end, the channel is gone and its playback free again.
    EXPECT_EQ(audioChannelIsActive(next), AUDIO_ACTIVE_STOPPED);
    EXPECT_NE(audioSampleGetChannel(sample), 0u);
}

TEST_F(AudioSystemTest, PositionsAndLengthsAreBytesOfTheSourcesFrames) {
    openSpeakers();
    for (uint32_t channels : {1u, 2u}) {
        const AudioHandle channel = audioSampleGetChannel(loadLevel(1000, 100, 1, 0, channels));
        const uint64_t frameBytes = 2 * channels;
        EXPECT_EQ(audioChannelGetLength(channel), 1000 * frameBytes);
        ASSERT_TRUE(audioChannelPlay(channel, false));
        pull(250);
        EXPECT_EQ(audioChannelGetPosition(channel), 250 * frameBytes);
        // A byte inside a frame is rounded down to that frame, so the extra 1 must not show in the
        // position.
        ASSERT_TRUE(audioChannelSetPosition(channel, 600 * frameBytes + 1));
        EXPECT_EQ(audioChannelGetPosition(channel), 600 * frameBytes);
        // At twice the rate 100 output frames use 200 source frames: 600 + 200 = 800.
        ASSERT_TRUE(audioChannelSetAttribute(channel, AUDIO_ATTRIB_FREQ, 2 * RATE));
        pull(100);
        EXPECT_EQ(audioChannelGetPosition(channel), 800 * frameBytes);
        // One frame past the length is refused. The play call after it starts over from 0, as its
        // second argument asks.
        EXPECT_FALSE(audioChannelSetPosition(channel, 1001 * frameBytes));
        EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_POSITION);
        ASSERT_TRUE(audioChannelPlay(channel, true));
        EXPECT_EQ(audioChannelGetPosition(channel), 0u);
    }
}

TEST_F(AudioSystemTest, AGlobalPauseSilencesTheOutputAndKeepsChannelsActive) {
    openSpeakers();
    const AudioHandle channel = audioSampleGetChannel(loadLevel(1000, 100, 1, 0));
    ASSERT_TRUE(audioChannelPlay(channel, false));
    pull(100);
    ASSERT_TRUE(audioPause());
    const std::vector<int16_t> paused = pull(100);
    EXPECT_EQ(audioChannelIsActive(channel), AUDIO_ACTIVE_PLAYING);
    // Still the 100 frames from before the pause, at 2 bytes each: the second pull moved nothing.
    EXPECT_EQ(audioChannelGetPosition(channel), 200u);
    EXPECT_TRUE(std::all_of(paused.begin(), paused.end(), [](int16_t value) { return value == 0; }));
    ASSERT_TRUE(audioStart());
    EXPECT_EQ(pull(100)[0], 100);
    EXPECT_EQ(audioChannelGetPosition(channel), 400u);
}

TEST_F(AudioSystemTest, GlobalVolumesScaleSamplesAndStreamsApart) {
    for (uint32_t option : {AUDIO_CONFIG_GVOL_SAMPLE, AUDIO_CONFIG_GVOL_STREAM, AUDIO_CONFIG_GVOL_MUSIC}) {
        // Full volume is both the default and the upper limit, and can be read and set with no
        // device open.
        EXPECT_EQ(audioGetConfig(option), AUDIO_MAX_GLOBAL_VOLUME) << option;
        EXPECT_FALSE(audioSetConfig(option, AUDIO_MAX_GLOBAL_VOLUME + 1)) << option;
        EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_ILLPARAM);
    }
    openSpeakers();
    const AudioHandle channel = audioSampleGetChannel(loadLevel(1000, 1000, 1, 0));
    const std::vector<uint8_t> wav = audiotest::makeWav(std::vector<int16_t>(1000, 2000), 1, RATE);
    const AudioHandle stream = audioStreamCreateFile(wav.data(), wav.size(), 0);
    ASSERT_TRUE(audioChannelPlay(channel, false));
    ASSERT_TRUE(audioChannelPlay(stream, false));
    EXPECT_EQ(pull(10)[0], 3000);
    ASSERT_TRUE(audioSetConfig(AUDIO_CONFIG_GVOL_SAMPLE, 2500));
    ASSERT_TRUE(audioSetConfig(AUDIO_CONFIG_GVOL_STREAM, 5000));
    // Set to silence to show that it scales neither the sample's channel nor the stream.
    ASSERT_TRUE(audioSetConfig(AUDIO_CONFIG_GVOL_MUSIC, 0));
    EXPECT_EQ(audioGetConfig(AUDIO_CONFIG_GVOL_STREAM), 5000u);
    // The volumes are parts of 10000: 1000 * 2500 / 10000 = 250 from the sample and 2000 * 5000 /
    // 10000 = 1000 from the stream.
    EXPECT_EQ(pull(10)[0], 250 + 1000);
    ASSERT_TRUE(audioSetConfig(AUDIO_CONFIG_GVOL_SAMPLE, 0));
    ASSERT_TRUE(audioSetConfig(AUDIO_CONFIG_GVOL_STREAM, 0));
    EXPECT_EQ(pull(10)[0], 0);
    // The channels played on silently: both are 30 frames along.
    EXPECT_EQ(audioChannelGetPosition(channel), 60u);
    // Put back by hand, as TearDown doesn't touch these options.
    for (uint32_t option : {AUDIO_CONFIG_GVOL_SAMPLE, AUDIO_CONFIG_GVOL_STREAM, AUDIO_CONFIG_GVOL_MUSIC}) {
        ASSERT_TRUE(audioSetConfig(option, AUDIO_MAX_GLOBAL_VOLUME));
    }
    EXPECT_TRUE(audioStreamFree(stream));
}

TEST_F(AudioSystemTest, AVolumeSlideToANegativeValueFadesOutThenStops) {
    openSpeakers();
    const AudioHandle sample = loadLevel(100, 1000, 4, AUDIO_SAMPLE_LOOP);
    const AudioHandle channel = audioSampleGetChannel(sample);
    ASSERT_TRUE(audioChannelPlay(channel, false));
    // A negative target means a fade to silence and then a stop. The time is in milliseconds here,
    // whereas a MixerChannel's slide counts frames.
    ASSERT_TRUE(audioChannelSlideAttribute(channel, AUDIO_ATTRIB_VOL, -0.001f, 20)); // 200 frames
    EXPECT_TRUE(audioChannelIsSliding(channel, AUDIO_ATTRIB_VOL));
    // Attribute 0 asks whether anything on the channel slides.
    EXPECT_TRUE(audioChannelIsSliding(channel, 0));
    const std::vector<int16_t> out = pull(300);
    EXPECT_EQ(out[2 * 100], 500);
    EXPECT_EQ(out[2 * 200], 0);
    EXPECT_EQ(audioChannelIsActive(channel), AUDIO_ACTIVE_STOPPED);
    std::vector<AudioHandle> channels;
    ASSERT_TRUE(audioSampleGetChannels(sample, channels));
    EXPECT_TRUE(channels.empty());

    const std::vector<uint8_t> wav = audiotest::makeWav(std::vector<int16_t>(500, 1000), 1, RATE);
    const AudioHandle stream = audioStreamCreateFile(wav.data(), wav.size(), AUDIO_SAMPLE_LOOP);
    ASSERT_TRUE(audioChannelPlay(stream, false));
    ASSERT_TRUE(audioChannelSlideAttribute(stream, AUDIO_ATTRIB_VOL, -1.0f, 10));
    pull(300);
    EXPECT_EQ(audioChannelIsActive(stream), AUDIO_ACTIVE_STOPPED);
    // 10 ms are 100 frames, so the stream stopped at byte 200 although 300 frames were pulled.
    EXPECT_EQ(audioChannelGetPosition(stream), 200u);
    // A stream stays: played again at full volume it goes on from where it stopped.
    ASSERT_TRUE(audioChannelSetAttribute(stream, AUDIO_ATTRIB_VOL, 1));
    ASSERT_TRUE(audioChannelPlay(stream, false));
    pull(10);
    EXPECT_EQ(audioChannelGetPosition(stream), 220u);
    // A slide that takes no time is done within the call, the stop included: there is no pull
    // before the check.
    ASSERT_TRUE(audioChannelSlideAttribute(stream, AUDIO_ATTRIB_VOL, -1.0f, 0));
    EXPECT_EQ(audioChannelIsActive(stream), AUDIO_ACTIVE_STOPPED);
    EXPECT_TRUE(audioStreamFree(stream));
}

TEST_F(AudioSystemTest, AStreamRestartsAfterItsEndAndLoopsWhenAskedTo) {
    openSpeakers();
    const std::vector<uint8_t> wav = audiotest::makeWav(audiotest::rampWave(300, 1), 1, RATE);
    const AudioHandle once = audioStreamCreateFile(wav.data(), wav.size(), 0);
    const AudioHandle looping = audioStreamCreateFile(wav.data(), wav.size(), AUDIO_SAMPLE_LOOP);
    ASSERT_NE(once, 0u);
    EXPECT_EQ(audioChannelGetLength(once), 600u);
    ASSERT_TRUE(audioChannelPlay(once, false));
    ASSERT_TRUE(audioChannelPlay(looping, false));
    // Muted, so that it adds nothing to the value checked at the end, though it still moves on.
    ASSERT_TRUE(audioChannelSetAttribute(looping, AUDIO_ATTRIB_VOL, 0));
    pull(400);
    EXPECT_EQ(audioChannelIsActive(once), AUDIO_ACTIVE_STOPPED);
    EXPECT_EQ(audioChannelIsActive(looping), AUDIO_ACTIVE_PLAYING);
    // 400 frames are one pass of 300 and 100 more, or 200 bytes: a looping stream's position is
    // the one within its file.
    EXPECT_EQ(audioChannelGetPosition(looping), 200u);
    ASSERT_TRUE(audioChannelPlay(once, false));
    // Played again after its end, the stream begins at frame 0, where the ramp holds 0.
    EXPECT_EQ(pull(1)[0], 0);
    EXPECT_EQ(audioChannelIsActive(once), AUDIO_ACTIVE_PLAYING);
}

TEST_F(AudioSystemTest, TheSilentDeviceAdvancesChannelsByTheTimeBetweenUpdates) {
    int64_t now = 0;
    // At 1000 ticks a second, `now` counts milliseconds.
    setCounterSource([&now] { return now; }, 1000);
    ASSERT_TRUE(audioInit(AUDIO_SILENT_DEVICE, RATE, 0));
    const AudioHandle channel = audioSampleGetChannel(loadLevel(8000, 100, 1, 0));
    ASSERT_TRUE(audioChannelPlay(channel, false));
    ASSERT_TRUE(audioChannelSlideAttribute(channel, AUDIO_ATTRIB_PAN, 1, 300));
    now += 250;
    ASSERT_TRUE(audioUpdate());
    // 250 ms at 10000 frames a second are 2500 frames of 2 bytes. The slide of 300 ms is still
    // under way and ends within the next 100 ms.
    EXPECT_EQ(audioChannelGetPosition(channel), 2 * 2500u);
    EXPECT_TRUE(audioChannelIsSliding(channel, AUDIO_ATTRIB_PAN));
    now += 100;
    ASSERT_TRUE(audioUpdate());
    EXPECT_FALSE(audioChannelIsSliding(channel, AUDIO_ATTRIB_PAN));
    // A long stall plays at most a second.
    now += 60000;
    ASSERT_TRUE(audioUpdate());
    // 3500 frames were played before the stall; a second more is 10000 frames, enough to end a
    // sample of 8000.
    EXPECT_EQ(audioChannelIsActive(channel), AUDIO_ACTIVE_STOPPED);
}

TEST_F(AudioSystemTest, DamagedOrForeignBytesAreErrorsNotCrashes) {
    openSpeakers();
    const std::vector<uint8_t> ogg = audiotest::encodeOgg(audiotest::sineWave(440, 22050, 4000, 1), 1, 22050);
    // Ten frames of three channels: a well-formed file, so its error is the one for the format and
    // not for the file.
    std::vector<uint8_t> stereo = audiotest::makeWav(std::vector<int16_t>(30, 1), 3, RATE);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t error;
        bool bStreamFails = true; // a stream of no frames is only empty
    };
    const Case cases[] = {
        {"empty", {}, AUDIO_ERROR_FILEFORM},
        {"text", {'h', 'e', 'l', 'l', 'o'}, AUDIO_ERROR_FILEFORM},
        {"ogg header only", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 40), AUDIO_ERROR_FILEFORM},
        {"three channels", stereo, AUDIO_ERROR_FORMAT},
        {"wav without frames", audiotest::makeWav({}, 1, RATE), AUDIO_ERROR_FILEFORM, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(audioSampleLoad(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), 1, 0), 0u);
        EXPECT_EQ(audioErrorGetCode(), c.error);
        const AudioHandle stream = audioStreamCreateFile(c.bytes.data(), c.bytes.size(), AUDIO_SAMPLE_LOOP);
        EXPECT_EQ(stream == 0, c.bStreamFails);
        // Reached for the WAV file without frames. Its stream is asked to loop, but has to stop at
        // the first block instead of going round for ever.
        if (stream != 0) {
            EXPECT_EQ(audioChannelGetLength(stream), 0u);
            ASSERT_TRUE(audioChannelPlay(stream, false));
            pull(10);
            EXPECT_EQ(audioChannelIsActive(stream), AUDIO_ACTIVE_STOPPED);
        }
    }
    EXPECT_EQ(audioSampleLoad(nullptr, 100, 1, 0), 0u);
    EXPECT_EQ(audioErrorGetCode(), AUDIO_ERROR_FILEFORM);
    // Bytes changed anywhere in the file: it loads or fails, and plays to its end either way.
    for (size_t at = 0; at < ogg.size(); at += 97) {
        std::vector<uint8_t> damaged = ogg;
        // Flips four bits of one byte, in a fresh copy for each place.
        damaged[at] ^= 0x5A;
        const AudioHandle sample =
            audioSampleLoad(damaged.data(), static_cast<uint32_t>(damaged.size()), 1, 0);
        const AudioHandle stream = audioStreamCreateFile(damaged.data(), damaged.size(), 0);
        if (sample != 0) {
            audioChannelPlay(audioSampleGetChannel(sample), false);
            // Frees the sample while its channel is set to play and before anything is mixed.
            audioSampleFree(sample);
        }
        if (stream != 0) {
            audioChannelPlay(stream, false);
            // Undamaged, the 4000 frames at 22050 last about 1814 frames at the device's 10000, so
            // 5000 goes well past the end.
            pull(5000);
            audioStreamFree(stream);
        }
    }
}

TEST(AudioDeviceTest, WithoutASoundSystemOnlyTheSilentDeviceIsListed) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied, since the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Follows setenv, because SDL reads the variable when its audio starts.
    setAudioBackend(nullptr);
    AudioDeviceInfo info;
    EXPECT_TRUE(audioGetDeviceInfo(0, info));
    EXPECT_FALSE(audioGetDeviceInfo(1, info));
    EXPECT_FALSE(audioInit(AUDIO_DEFAULT_DEVICE, 22050, AUDIO_DEVICE_3D));
    EXPECT_TRUE(audioInit(AUDIO_SILENT_DEVICE, 22050, AUDIO_DEVICE_3D));
    EXPECT_TRUE(audioFree());
    // Drops the backend that ran under the made-up driver name before the variable is put back.
    setAudioBackend(nullptr);
    if (previous != nullptr) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

TEST(AudioDeviceTest, TheSdlDeviceMixesOnItsOwnThread) {
    // SDL's dummy driver takes sound as a device would but plays none, so the test needs no
    // hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setAudioBackend(nullptr);
    AudioDeviceInfo info;
    ASSERT_TRUE(audioGetDeviceInfo(1, info));
    EXPECT_EQ(info.driver, "dummy");
    EXPECT_EQ(info.flags, AUDIO_DEVICE_ENABLED | AUDIO_DEVICE_DEFAULT);
    ASSERT_TRUE(audioInit(AUDIO_DEFAULT_DEVICE, 44100, AUDIO_DEVICE_3D));
    AudioInfo output;
    ASSERT_TRUE(audioGetInfo(output));
    EXPECT_EQ(output.freq, 44100u);
    EXPECT_GT(output.latency, 0u);

    const std::vector<uint8_t> ogg =
        audiotest::encodeOgg(audiotest::sineWave(440, 44100, 44100, 2), 2, 44100);
    const AudioHandle music = audioStreamCreateFile(ogg.data(), ogg.size(), AUDIO_SAMPLE_LOOP);
    ASSERT_NE(music, 0u);
    ASSERT_TRUE(audioChannelPlay(music, true));
    // Mixing runs on another thread, so the position first moves at a time the test can't know: it
    // asks every 10 ms, for up to 2 seconds.
    for (int wait = 0; wait < 200 && audioChannelGetPosition(music) == 0; ++wait) {
        sleepMilliseconds(10);
    }
    EXPECT_GT(audioChannelGetPosition(music), 0u);
    EXPECT_GE(audioGetCPU(), 0.0f);
    ASSERT_TRUE(audioPause());
    // Gives a block that was being mixed when the pause came time to finish, so that the position
    // read next should stay put.
    sleepMilliseconds(60);
    const uint64_t paused = audioChannelGetPosition(music);
    sleepMilliseconds(60);
    EXPECT_EQ(audioChannelGetPosition(music), paused);
    EXPECT_EQ(audioChannelIsActive(music), AUDIO_ACTIVE_PLAYING);
    EXPECT_TRUE(audioFree());
    setAudioBackend(nullptr);
}

} // namespace
