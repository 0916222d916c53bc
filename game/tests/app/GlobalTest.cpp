/*
 * Checks how the program's global object turns settings into engine state: frame period, audio
 * rate, volumes, shadows and graphics restarts. Most tests edit the configuration in memory, call
 * applyConfiguration and read the result back from the timer, the audio layer or the graphics.
 * Calling matchGraphics first keeps a test from setting off a restart it did not ask for. The
 * remaining tests cover number formatting, crash file detection and the screens left on the stack
 * once loading ends.
 */
#include "app/Global.h"
#include "app/NumberFormat.h"
#include "audio/RyxAudio.h"
#include "core/GameInfo.h"
#include "render/RyxGraphics.h"
#include "support/ShellTestEngine.h"

#include <ryx/platform/Audio.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

class GlobalTest : public ::testing::Test {
  protected:
    // The global volumes belong to the audio platform layer and not to an object of the fixture,
    // so the values a test leaves there, down to zero, are raised to the maximum again here.
    ~GlobalTest() override {
        for (uint32_t option : {platform::AUDIO_CONFIG_GVOL_SAMPLE, platform::AUDIO_CONFIG_GVOL_STREAM,
                                platform::AUDIO_CONFIG_GVOL_MUSIC}) {
            platform::audioSetConfig(option, platform::AUDIO_MAX_GLOBAL_VOLUME);
        }
    }

    // The settings as the graphics stand, so applying them changes no video mode.
    void matchGraphics() {
        const RyxGraphics& graphics = shell.graphics.graphics();
        GameConfiguration& settings = global->configuration;
        settings.bFullScreen = graphics.bFullScreen;
        settings.bLetterbox = graphics.bAllowLetterbox;
        settings.bVSync = graphics.bUseVSync;
    }

    ShellTestEngine shell;
};

TEST_F(GlobalTest, FormatsNumbersWithTheLanguagesSeparators) {
    // The sign must not count as a digit, or -123 would gain a separator. The lowest int is
    // written as a subtraction because 2147483648 does not fit an int, and its negation does not
    // either, so the formatter can't simply flip the sign.
    const std::pair<int, std::u16string> thousands[] = {{0, u"0"},
                                                        {999, u"999"},
                                                        {1000, u"1,000"},
                                                        {1234567, u"1,234,567"},
                                                        {100000, u"100,000"},
                                                        {-123, u"-123"},
                                                        {-1000, u"-1,000"},
                                                        {-123456, u"-123,456"},
                                                        {-2147483647 - 1, u"-2,147,483,648"}};
    for (const auto& [value, text] : thousands) {
        EXPECT_EQ(formatThousands(value), text) << value;
    }
    // Seconds are cut, not rounded, and minutes never roll over into hours: 125.9 becomes 2
    // minutes and 5 seconds, while 6000 / 60 shows as 100 minutes.
    const std::pair<double, std::u16string> times[] = {
        {0, u"00:00"}, {59.99, u"00:59"}, {125.9, u"02:05"}, {3600, u"60:00"}, {6000, u"100:00"}};
    for (const auto& [seconds, text] : times) {
        EXPECT_EQ(formatMinutesSeconds(seconds), text) << seconds;
    }
    const std::pair<int, std::u16string> percents[] = {{1000, u"100.0%"}, {5, u"0.5%"}, {999, u"99.9%"}};
    for (const auto& [tenths, text] : percents) {
        EXPECT_EQ(formatPercentTenths(tenths), text) << tenths;
    }
}

TEST_F(GlobalTest, AppliesFramePeriodAudioRateVolumesAndShadows) {
    matchGraphics();
    GameConfiguration& settings = global->configuration;
    settings.maxFps = 100;
    // Moving the clock away from its start makes the timer checks below mean something: both tick
    // starts must take the current time instead of keeping an older one.
    shell.seconds = 5.0;
    global->applyConfiguration(-1, -1);
    EXPECT_DOUBLE_EQ(shell.engine().timer.period, 0.01);
    const double now = shell.engine().pTimeKeeper->getTime();
    EXPECT_DOUBLE_EQ(shell.engine().timer.tickStart, now);
    EXPECT_DOUBLE_EQ(shell.engine().timer.prevTickStart, now);

    const std::pair<int, int> qualities[] = {{0, 11025}, {1, 22050}, {2, 44100}};
    for (const auto& [quality, hertz] : qualities) {
        settings.audioQuality = quality;
        global->applyConfiguration(-1, -1);
        EXPECT_EQ(shell.engine().pRyxAudio->frequency, hertz) << quality;
    }

    // The volume is the setting times 10000 / 24 with the fraction dropped, so 1 gives 416 and 4
    // gives 1666. Music gets the complement, which differs from the sound setting in every row, so
    // mixing up the two would show.
    const std::pair<int, uint32_t> volumes[] = {{1, 416}, {4, 1666}, {15, 6250}, {24, 10000}, {0, 0}};
    for (const auto& [setting, volume] : volumes) {
        settings.soundVolume = setting;
        settings.musicVolume = 24 - setting;
        global->applyConfiguration(-1, -1);
        EXPECT_EQ(platform::audioGetConfig(platform::AUDIO_CONFIG_GVOL_SAMPLE), volume) << setting;
    }
    // The last row left the sound setting at 0, so the 6250 expected below (15 * 10000 / 24) can
    // come from the music setting alone. It has to reach both the stream and the music option.
    settings.musicVolume = 15;
    global->applyConfiguration(-1, -1);
    EXPECT_EQ(platform::audioGetConfig(platform::AUDIO_CONFIG_GVOL_STREAM), 6250u);
    EXPECT_EQ(platform::audioGetConfig(platform::AUDIO_CONFIG_GVOL_MUSIC), 6250u);
    settings.bMuteAudio = true;
    global->applyConfiguration(-1, -1);
    for (uint32_t option : {platform::AUDIO_CONFIG_GVOL_SAMPLE, platform::AUDIO_CONFIG_GVOL_MUSIC,
                            platform::AUDIO_CONFIG_GVOL_STREAM}) {
        EXPECT_EQ(platform::audioGetConfig(option), 0u) << option;
    }

    for (int detail : {0, 1}) {
        settings.detail = detail;
        global->applyConfiguration(-1, -1);
        EXPECT_EQ(shell.graphics.graphics().bDrawShadows, detail == 1);
    }
    // Looked up before the vertical sync setting is flipped, since the log keeps its text: none of
    // the calls so far differed from the graphics, and the next one does.
    EXPECT_EQ(shell.graphics.logText().find("Restarting to apply configuration."), std::string::npos);
    settings.bVSync = !settings.bVSync;
    global->applyConfiguration(-1, -1);
    EXPECT_NE(shell.graphics.logText().find("Restarting to apply configuration."), std::string::npos);
}

// The timer counts engine time: time discarded while the window had no focus must not lengthen the wait
// that follows a change of the settings, nor make the next frame step negative.
TEST_F(GlobalTest, TheFramePeriodRestartsInEngineTimeAfterDiscardedTime) {
    matchGraphics();
    global->configuration.maxFps = 100;
    TimeKeeper& keeper = *shell.engine().pTimeKeeper;
    for (const double discarded : {0.6, 1.5}) {
        keeper.onRYXmodeChange(MODE_OK, MODE_PAUSED);
        shell.seconds += discarded;
        keeper.onRYXmodeChange(MODE_PAUSED, MODE_OK);
        global->applyConfiguration(-1, -1);
        const RyxTimer& timer = shell.engine().timer;
        // What is left of the frame wait. Right after applying it must be the whole period of 0.01
        // s; a tick start taken from the undiscounted clock would make it about 0.61 s in the
        // first round.
        const double remaining = timer.period + timer.tickStart - keeper.getTime();
        EXPECT_DOUBLE_EQ(remaining, 0.01) << discarded;
        EXPECT_DOUBLE_EQ(timer.tickStart - timer.prevTickStart, 0.0) << discarded;
    }
}

// Values the user can write into the settings file take their defaults before they reach the engine.
TEST_F(GlobalTest, SettingsOutOfRangeReachTheEngineAsTheirDefaults) {
    GameConfiguration written{GameConfiguration::DefaultsOnly{}};
    written.maxFps = 0;
    written.audioQuality = 3;
    written.soundVolume = 30;
    ASSERT_TRUE(written.save());
    delete global;
    // Made as the program makes it, with no application object alive.
    global = nullptr;
    // Settings are read from the file during construction, so a new object is made instead of
    // applying the old one again.
    global = new MyGlobal;
    matchGraphics();
    global->applyConfiguration(-1, -1);
    EXPECT_DOUBLE_EQ(shell.engine().timer.period, 0.01);
    EXPECT_EQ(shell.engine().pRyxAudio->frequency, 22050);
    EXPECT_EQ(platform::audioGetConfig(platform::AUDIO_CONFIG_GVOL_SAMPLE), 10000u);
    // Values written in memory after loading take the same defaults instead of dividing by zero or
    // reading past the rate table; volumes stay within the audio layer's range.
    global->configuration.maxFps = 0;
    global->configuration.audioQuality = -1;
    // Scaled as it stands, 99 would give 41250, far above the maximum of 10000 that must come out.
    global->configuration.soundVolume = 99;
    global->applyConfiguration(-1, -1);
    EXPECT_DOUBLE_EQ(shell.engine().timer.period, 0.01);
    EXPECT_EQ(shell.engine().pRyxAudio->frequency, 22050);
    EXPECT_EQ(platform::audioGetConfig(platform::AUDIO_CONFIG_GVOL_SAMPLE), 10000u);
}

TEST_F(GlobalTest, OnlyACrashLogOrMinidumpAsksForACrashReport) {
    EXPECT_FALSE(hasCrashReportFiles());
    const std::string folder = shell.graphics.home.dataFolder();
    std::filesystem::create_directories(folder);
    for (const std::u16string& name : {getCrashScreenshotName(), getCrashNetTrafficName()}) {
        writeWholeFile(folder + wideToUtf8(name), "x");
    }
    EXPECT_FALSE(hasCrashReportFiles());
    // Each file is removed before the next is written, so the dump and the log are both shown to
    // be enough without the other. The screenshot and the traffic record stay in the folder
    // throughout.
    for (const std::u16string& name : {getCrashMiniDumpName(), getCrashLogName()}) {
        writeWholeFile(folder + wideToUtf8(name), "x");
        EXPECT_TRUE(hasCrashReportFiles()) << wideToUtf8(name);
        std::filesystem::remove(folder + wideToUtf8(name));
    }
    EXPECT_EQ(getCrashNetTrafficName(), u"crash.FVL.net");
    EXPECT_EQ(getCrashMiniDumpPath(), getGameUserFolder() + u"crash.FVL.mdmp");
    EXPECT_EQ(getArchivePath(), getGameProgramFolder() + u"FVL.dat");
}

TEST_F(GlobalTest, LoadingEndsWithTheStartUpScreensOverTheFinishedLoader) {
    shell.runLoader();
    ASSERT_TRUE(shell.isLoaded());
    std::vector<std::string> classes;
    // Walks from the first child, the loader at the bottom, to the last one added on top. The type
    // names are mangled by some compilers, so the checks below search for the class name inside
    // them.
    for (BasicLink* node = shell.stack().firstChild; node; node = node->next) {
        classes.push_back(typeid(*node).name());
    }
    ASSERT_EQ(classes.size(), 5u);
    EXPECT_NE(classes[0].find("Loader"), std::string::npos);
    EXPECT_NE(classes[1].find("ContextExitPromotion"), std::string::npos);
    EXPECT_NE(classes[2].find("ContextMain"), std::string::npos);
    EXPECT_NE(classes[3].find("ContextTitleSequence"), std::string::npos);
    EXPECT_NE(classes[4].find("ContextLogoSplash"), std::string::npos);
    // The finished loader is still the first child, which is what makes this cast valid.
    EXPECT_TRUE(static_cast<Context*>(shell.stack().firstChild)->bFinished);
}

} // namespace
