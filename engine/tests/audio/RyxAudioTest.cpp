/*
 * Runs RyxAudio against a scripted sound system and checks which device it opens, which settings
 * it reads and stores, how it reports errors, and how output and music behave while the engine
 * pauses or changes tracks. The constructor does the device work, so a test prepares the
 * configuration and the device list first and then starts the audio. Results are read back from
 * the platform's audio calls, the scripted system's list of open attempts and the engine's log.
 * Output advances when a test pulls frames, which makes positions exact.
 */
#include "audio/AudioEngineFixture.h"
#include "audio/RyxAudio.h"
#include "audio/SoundStream.h"
#include "core/Ryx.h"
#include "support/FatalErrorCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace audiotest;
using namespace platform;

class RyxAudioTest : public AudioEngineTest {
  protected:
    static bool logHas(const std::string& log, const std::string& text) {
        return log.find(text) != std::string::npos;
    }

    static uint32_t deviceFlags(int32_t device) {
        AudioDeviceInfo info;
        // ASSERT_TRUE works only in functions that return void, so a failed query is recorded here
        // and the function carries on.
        EXPECT_TRUE(audioGetDeviceInfo(device, info));
        return info.flags;
    }
};

// Two numberings meet here. The failures and the expected attempts use positions in the device
// list, counted from 0. The device expected to be open uses the audio library's numbers, where 0
// is the silent device and 1 is the first in the list.
struct FallbackCase {
    const char* name;
    std::vector<AudioBackendDevice> devices;
    std::map<size_t, int32_t> failures;
    std::vector<size_t> expectedAttempts;
    bool bExpectedNoAudio;
    int32_t expectedOpenDevice;
    // Pieces of text that must occur in the log; their order is not checked.
    std::vector<std::string> expectedLog;
};

TEST_F(RyxAudioTest, TriesTheDefaultDeviceThenEachListedOneThenTheSilentDevice) {
    // The default output is listed second, so device 1 is another one.
    const std::vector<AudioBackendDevice> twoDevices = {{"Headphones", "scripted", false},
                                                        {"Speakers", "scripted", true}};
    // In the second case the default device, position 1, is busy, then device 1, position 0, fails
    // with a driver error. Device 2 is position 1 again and fails once more, which gives the
    // attempts 1, 0, 1 before the silent device. With no sound system there is nothing to attempt.
    const FallbackCase cases[] = {
        {"the default device fails, device 1 opens",
         twoDevices,
         {{1, AUDIO_ERROR_BUSY}},
         {1, 0},
         false,
         1,
         {"RyxAudio::RyxAudio(): Attempting to initialize device -1...",
          "RyxAudio::RyxAudio(): ... failed with 'BASS_ERROR_BUSY'",
          "RyxAudio::RyxAudio(): Attempting to initialize device 1...", "RyxAudio::RyxAudio(): ...success!"}},
        {"every device fails",
         twoDevices,
         {{0, AUDIO_ERROR_DRIVER}, {1, AUDIO_ERROR_BUSY}},
         {1, 0, 1},
         true,
         0,
         {"Attempting to initialize device 2...", "... failed with 'BASS_ERROR_DRIVER'",
          "RyxAudio::RyxAudio(): Attempting to initialize device 0 (mute)..."}},
        {"no sound system",
         {},
         {},
         {},
         true,
         0,
         {"... failed with 'BASS_ERROR_DEVICE'", "Attempting to initialize device 0 (mute)..."}},
    };
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        sound.devices = c.devices;
        sound.failures = c.failures;
        sound.attempts.clear();
        // The log keeps growing through the cases, so only the part written by this start is
        // searched. Otherwise a line from an earlier case could satisfy this one.
        const size_t logStart = logText().size();
        startAudio();
        EXPECT_EQ(sound.attempts, c.expectedAttempts);
        EXPECT_EQ(engine->pRyxAudio->bNoAudio, c.bExpectedNoAudio);
        EXPECT_EQ(deviceFlags(c.expectedOpenDevice) & AUDIO_DEVICE_INIT, AUDIO_DEVICE_INIT);
        const std::string log = logText().substr(logStart);
        for (const std::string& line : c.expectedLog) {
            EXPECT_TRUE(logHas(log, line)) << line;
        }
        EXPECT_TRUE(logHas(log, "RyxAudio::RyxAudio(): Started.")) << log;
        // The old audio has to go before the next start: startAudio() builds the new object before
        // the assignment would destroy the old one.
        engine->pRyxAudio.reset();
    }
}

TEST_F(RyxAudioTest, WritesItsConfigurationKeysWithTheirDefaults) {
    startAudio();
    MemoryIniFile& config = *engine->pConfig;
    // The test sets none of these keys, so the values found are the ones that starting the audio
    // put there.
    EXPECT_EQ(config.getString(u"RyxAudio", u"bNoAudio"), u"No");
    EXPECT_EQ(config.getString(u"RyxAudio", u"frequency"), u"22050");
    EXPECT_EQ(config.getString(u"RyxAudio", u"channels"), u"32");
    AudioInfo info;
    ASSERT_TRUE(audioGetInfo(info));
    EXPECT_EQ(info.freq, 22050u);
}

TEST_F(RyxAudioTest, OpensAtTheConfiguredRateAndSavesTheRateWithTheConfiguration) {
    setConfig("[RyxAudio]\r\nfrequency=44100\r\n");
    startAudio();
    AudioInfo info;
    ASSERT_TRUE(audioGetInfo(info));
    EXPECT_EQ(info.freq, 44100u);
    // A rate chosen while the game runs is kept for the next start.
    engine->pRyxAudio->frequency = 11025;
    // The test changes just the field. Saving has to carry it into the configuration, and reading
    // the file back shows that it reached the disk in place of 44100.
    engine->saveConfig();
    EXPECT_TRUE(logHas(readWholeFile(home.folder.file("user.cfg")), "frequency=11025"));
}

TEST_F(RyxAudioTest, AnOutputRateNoDeviceAcceptsFallsBackToTheDefault) {
    // One rate below the device minimum of 100, one negative and one far too high.
    for (const char* rate : {"5", "-44100", "999999"}) {
        SCOPED_TRACE(rate);
        setConfig(std::string("[RyxAudio]\r\nfrequency=") + rate + "\r\n");
        startAudio();
        // A refused rate does not cost the sound: a real device is still opened, at the default
        // rate.
        EXPECT_FALSE(engine->pRyxAudio->bNoAudio);
        AudioInfo info;
        ASSERT_TRUE(audioGetInfo(info));
        EXPECT_EQ(info.freq, 22050u);
        EXPECT_TRUE(
            logHas(logText(), std::string("Ignoring the output rate ") + rate + " Hz; using 22050 Hz."));
        engine->pRyxAudio.reset();
        // Read once the audio is gone: the configuration must hold the replacement, not the
        // refused value.
        EXPECT_EQ(engine->pConfig->getInt(u"RyxAudio", u"frequency"), 22050);
    }
}

TEST_F(RyxAudioTest, MutedAudioListsTheDevicesAndOpensOnlyTheSilentDevice) {
    setConfig("[RyxAudio]\r\nbNoAudio=Yes\r\n");
    startAudio();
    // Opening the silent device does not reach the scripted system, so it leaves no attempt.
    EXPECT_TRUE(sound.attempts.empty());
    EXPECT_TRUE(engine->pRyxAudio->bNoAudio);
    const std::string log = logText();
    // In the listing, -1 stands for the default device, 0 for the silent one, and the scripted
    // devices follow from 1. Entries that finish with a line break also pin the end of the line,
    // so an additional flag there would fail the test.
    for (const char* line :
         {"RyxAudio::RyxAudio(): Using BASS version 02040a08",
          "RyxAudio::RyxAudio(): Available audio devices: ", "RyxAudio::RyxAudio(): -1.  (default device)",
          "RyxAudio::RyxAudio(): 0.  No sound (driver=none) flags=ENABLED  \r\n",
          "RyxAudio::RyxAudio(): 1.  Speakers (driver=scripted) flags=ENABLED DEFAULT \r\n",
          "RyxAudio::RyxAudio(): 2.  Headphones (driver=scripted) flags=ENABLED  \r\n",
          "RyxAudio::RyxAudio(): Sound has been muted.",
          "RyxAudio::RyxAudio(): Attempting to initialize device 0 (mute)...",
          "RyxAudio::RyxAudio(): \tinfo.flags:", "RyxAudio::RyxAudio(): \tinfo.minrate: 100\r\n",
          "RyxAudio::RyxAudio(): \tinfo.eax: false", "RyxAudio::RyxAudio(): \tinfo.speakers: 2"}) {
        EXPECT_TRUE(logHas(log, line)) << line;
    }
    // The loop above proves only what the log contains, so what must be absent needs its own
    // check.
    EXPECT_FALSE(logHas(log, "Creating audio"));
}

TEST_F(RyxAudioTest, NamesErrorCodesAndStopsOnAnUnknownOne) {
    EXPECT_EQ(RyxAudio::getBASSErrorString(0), u"BASS_OK");
    EXPECT_EQ(RyxAudio::getBASSErrorString(46), u"BASS_ERROR_BUSY");
    EXPECT_EQ(RyxAudio::getBASSErrorString(-1), u"BASS_ERROR_UNKNOWN");
    // Unlike -1, which is a known code with a name, 11 has none. It ends in a fatal error that
    // shows the number as eight hexadecimal digits, 0000000b.
    const std::u16string text = fatalTextOf([] { RyxAudio::getBASSErrorString(11); });
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(
        text.rfind(u"Error: Unknown BASS error: 0000000b\n Function: RyxAudio::getBASSErrorString()", 0), 0u)
        << wideToUtf8(text);
}

TEST_F(RyxAudioTest, AnOlderAudioLibraryFailsTheConstructorsVersionAssertion) {
    // The minimum version itself passes and one below it fails, so the bound is inclusive. The
    // message names the constructor as the function although the check sits in checkVersion().
    EXPECT_EQ(fatalTextOf([] { RyxAudio::checkVersion(RyxAudio::MINIMUM_VERSION); }), u"<no fatal error>");
    const std::u16string text = fatalTextOf([] { RyxAudio::checkVersion(RyxAudio::MINIMUM_VERSION - 1); });
    EXPECT_EQ(text.rfind(u"Error: Assertion failed.\n Statement: BASS_GetVersion() >= 0x02040a08\n"
                         u" Function: RyxAudio::RyxAudio()\n",
                         0),
              0u)
        << wideToUtf8(text);
}

TEST_F(RyxAudioTest, OutputPausesWhileTheEngineIsPaused) {
    startAudioAtTestRate();
    SoundStream music(SoundStream::FLAG_LOOP, writeWav("music.wav", RATE));
    music.play(0);
    pull(1000);
    const uint64_t position = audioChannelGetPosition(music.pStream);
    stepMode(MODE_OK, MODE_PAUSED);
    // The device is asked for frames during the pause, yet the position stands still while the
    // channel goes on reporting that it plays. The pause holds the output, not the channel.
    pull(1000);
    EXPECT_EQ(audioChannelGetPosition(music.pStream), position);
    EXPECT_EQ(audioChannelIsActive(music.pStream), AUDIO_ACTIVE_PLAYING);
    stepMode(MODE_PAUSED, MODE_OK);
    pull(1000);
    // Positions are in bytes, and 1000 mono frames of 16 bits are 2000 bytes. The frames requested
    // during the pause are not made up for.
    EXPECT_EQ(audioChannelGetPosition(music.pStream), position + 2000);
}

TEST_F(RyxAudioTest, MusicIsSetOnceAndAFadeToZeroEndsItWithoutTheNextMusicTouchingIt) {
    startAudioAtTestRate();
    RyxAudio& audio = *engine->pRyxAudio;
    SoundStream first(SoundStream::FLAG_LOOP, writeWav("first.wav", RATE));
    SoundStream second(SoundStream::FLAG_LOOP, writeWav("second.wav", RATE));
    // No play() call is needed; setting the music starts it.
    audio.setMusic(&first);
    pull(1000);
    audio.setMusic(&first);
    EXPECT_EQ(audioChannelGetPosition(first.pStream), 2000u) << "setting the same music again restarted it";

    audio.fadeMusic(0, 0.5);
    // The fade lets go of the music at once, though its channel still sounds. The next setMusic()
    // therefore finds nothing to stop, and both tracks play side by side until the fade runs out.
    EXPECT_EQ(audio.pMusic, nullptr);
    EXPECT_TRUE(first.bSilent);
    EXPECT_TRUE(audioChannelIsSliding(first.pStream, AUDIO_ATTRIB_VOL));
    audio.setMusic(&second);
    EXPECT_EQ(audio.pMusic, &second);
    EXPECT_EQ(audioChannelIsActive(first.pStream), AUDIO_ACTIVE_PLAYING) << "the fading music was stopped";
    EXPECT_EQ(audioChannelIsActive(second.pStream), AUDIO_ACTIVE_PLAYING);
    // Half a second is 5000 frames at this rate; the extra 100 take the mix past the end of the
    // fade.
    pull(RATE / 2 + 100);
    EXPECT_EQ(audioChannelIsActive(first.pStream), AUDIO_ACTIVE_STOPPED) << "the fade did not end the music";
    EXPECT_EQ(audioChannelIsActive(second.pStream), AUDIO_ACTIVE_PLAYING);

    // Setting no music stops the current one immediately, without a fade.
    audio.setMusic(nullptr);
    EXPECT_EQ(audioChannelIsActive(second.pStream), AUDIO_ACTIVE_STOPPED);
}

} // namespace
