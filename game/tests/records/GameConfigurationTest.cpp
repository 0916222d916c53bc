/*
 * Checks the fixed binary layout of GameConfiguration, its signed settings file and the rules for
 * its values. Objects are compared with images put together by hand from offsets, so a moved field
 * shows as a byte difference. Constructing with Defaults gives the default values, while the plain
 * constructor loads the settings file, so tests save or damage that file first and then construct
 * an object. exit adds the play time of the run and saves. The clock variable now is moved by
 * hand, which makes times repeatable.
 */
#include "records/GameConfiguration.h"
#include "io/FileUtils.h"
#include "support/GameTestSupport.h"
#include "support/RecordBytesSupport.h"

#include <array>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Defaults = GameConfiguration::DefaultsOnly;

class GameConfigurationTest : public GameTest {
  protected:
    std::string settingsPath() const { return dataFile("FVL.hst"); }
    // The folder ends with "/" and the file name is joined with another one.
    std::string loggedSettingsPath() const { return dataFile("/FVL.hst"); }

    // The default record, built from the documented layout.
    std::vector<uint8_t> defaultImage() const {
        std::vector<uint8_t> image(GameConfiguration::SIZE, 0);
        putText(image, 0, "FVL");
        putText(image, 32, "1.11");
        putText(image, 84, "--");
        // Ten entries of 296 bytes run from 88 to 3048, where the next field starts. Even an empty
        // entry holds its own index and a time, so the block is not all zeros.
        for (int i = 0; i < 10; ++i) {
            putBytes(image, 88 + 296 * i + 272, i, 4);
            putBytes(image, 88 + 296 * i + 288, FIXED_TIME, 8);
        }
        putBytes(image, 3048, 1, 4);
        putBytes(image, 3052, 100, 4);
        image[3056] = image[3057] = image[3058] = 1;
        putBytes(image, 3064, 1, 4);
        putBytes(image, 3068, 24, 4);
        putBytes(image, 3072, 15, 4);
        image[3076] = image[3079] = 1;
        // Low byte of the address family in the 16-byte socket address from 3084 to 3099; the port
        // and the address numbers stay zero.
        image[3084] = 2;
        putFloat(image, 3112, -1.0f);
        // Seven pairs of primary and alternative key, 56 bytes from 3116 to 3171. The pair at
        // index 4, for example, is 57 and 272 and belongs to FIRE.
        const int bindings[] = {203, 258, 205, 259, 45, 256, 208, 257, 57, 272, 28, 273, 50, 274};
        for (int i = 0; i < 14; ++i) {
            putBytes(image, 3116 + 4 * i, bindings[i], 4);
        }
        putBytes(image, 3176, FIXED_TIME, 8);
        image[3188] = 1;
        return image;
    }

    std::vector<uint8_t> bytesOf(const GameConfiguration& configuration) const {
        const auto bytes = configuration.toBytes();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
};

TEST_F(GameConfigurationTest, DefaultsAreTheDocumentedBytes) {
    GameConfiguration configuration(Defaults{});
    const std::vector<uint8_t> bytes = bytesOf(configuration);
    EXPECT_EQ(bytes, defaultImage());
    EXPECT_EQ(bytes[84], 0x2D);
    EXPECT_EQ(bytes[85], 0x2D);
    EXPECT_EQ(configuration.countryCode, (std::array<char, 2>{'-', '-'}));
}

TEST_F(GameConfigurationTest, EachFieldLandsAtItsOffsetAndReadsBack) {
    GameConfiguration configuration(Defaults{});
    // Starts from zeros and not from defaultImage, so a nonzero default that the test forgets to
    // overwrite shows up as a difference.
    std::vector<uint8_t> expected(GameConfiguration::SIZE, 0);
    // Texts keep the bytes after their terminator.
    configuration.gameId = u"G";
    // The old text was FVL. Writing G and a zero replaces two bytes, and the L stays behind.
    putText(expected, 0, std::string("G\0L", 3));
    configuration.version = u"V";
    // The literal is split because \0 followed by 11 would be read as one octal escape. The four
    // bytes are V, zero and the last two characters of 1.11.
    putText(expected, 32,
            std::string("V\0"
                        "11",
                        4));
    configuration.reserved.fill(0x33);
    for (int i = 48; i < 80; ++i) {
        expected[i] = 0x33;
    }
    configuration.machineId = 0x01020304;
    putBytes(expected, 80, 0x01020304, 4);
    configuration.countryCode = {'D', 'E'};
    putText(expected, 84, "DE");
    for (int i = 0; i < 10; ++i) {
        HIGHSCOREENTRY& entry = configuration.highScores[i];
        const size_t base = 88 + 296 * i;
        entry.digest.fill(static_cast<uint8_t>(0x40 + i));
        for (int k = 0; k < 16; ++k) {
            expected[base + k] = static_cast<uint8_t>(0x40 + i);
        }
        entry.name = u"N" + std::u16string(1, u'0' + i);
        putText(expected, base + 16, "N" + std::to_string(i));
        entry.levelIndex = 100 + i;
        putBytes(expected, base + 272, 100 + i, 4);
        entry.points = 200 + i;
        putBytes(expected, base + 276, 200 + i, 4);
        entry.score = 300 + i;
        putBytes(expected, base + 280, 300 + i, 4);
        entry.timeSeconds = 400 + i;
        putBytes(expected, base + 284, 400 + i, 4);
        entry.timestamp = 0x0102030405060700 + i;
        putBytes(expected, base + 288, 0x0102030405060700 + i, 8);
    }
    configuration.detail = 5;
    putBytes(expected, 3048, 5, 4);
    configuration.maxFps = 6;
    putBytes(expected, 3052, 6, 4);
    bool* flags[] = {&configuration.bFullScreen, &configuration.bLetterbox, &configuration.bBilinearFilter,
                     &configuration.bVSync, &configuration.bShowFps};
    // All five go off before one is set, so the single 1 at 3059 ties that byte to bVSync.
    for (bool* flag : flags) {
        *flag = false;
    }
    configuration.bVSync = true;
    expected[3059] = 1;
    configuration.audioQuality = 7;
    putBytes(expected, 3064, 7, 4);
    configuration.soundVolume = 8;
    putBytes(expected, 3068, 8, 4);
    configuration.musicVolume = 9;
    putBytes(expected, 3072, 9, 4);
    configuration.bInGameMusic = false;
    configuration.bMuteAudio = true;
    expected[3077] = 1;
    configuration.bAllowCheats = true;
    expected[3078] = 1;
    configuration.bInGameHelp = false;
    configuration.reservedByte = 0x5A;
    expected[3080] = 0x5A;
    configuration.bInGameClock = true;
    expected[3081] = 1;
    configuration.bNetworkConfigured = true;
    expected[3082] = 1;
    configuration.masterServerAddress = {2, 0, 0x12, 0x34, 10, 0, 0, 1};
    const uint8_t address[] = {2, 0, 0x12, 0x34, 10, 0, 0, 1};
    std::copy(std::begin(address), std::end(address), expected.begin() + 3084);
    configuration.countryIndex = 11;
    putBytes(expected, 3100, 11, 4);
    configuration.countryDirection = V3(0.5f, 0.25f, -2.0f);
    putFloat(expected, 3104, 0.5f);
    putFloat(expected, 3108, 0.25f);
    putFloat(expected, 3112, -2.0f);
    for (int i = 0; i < 7; ++i) {
        configuration.keyBindings[i] = {500 + i, 600 + i};
        putBytes(expected, 3116 + 8 * i, 500 + i, 4);
        putBytes(expected, 3120 + 8 * i, 600 + i, 4);
    }
    configuration.arrowPlacement = 12;
    putBytes(expected, 3172, 12, 4);
    configuration.startTime = -3;
    // The cast gives 0xFFFFFFFFFFFFFFFD, so all eight bytes of a negative time are checked, not
    // just the low four.
    putBytes(expected, 3176, static_cast<uint64_t>(-3), 8);
    configuration.playTime = 13;
    putBytes(expected, 3184, 13, 4);
    configuration.bNewPlayerPrompt = false;

    EXPECT_EQ(bytesOf(configuration), expected);
    // A second object reads the image and writes it again, which catches a field that toBytes and
    // readFrom treat differently.
    GameConfiguration copy(Defaults{});
    copy.readFrom(expected.data());
    EXPECT_EQ(bytesOf(copy), expected);
    EXPECT_EQ(copy.highScores[3].name.text(), "N3");
    EXPECT_EQ(copy.keyBindings[GameConfiguration::MAP].alternative, 606);
}

TEST_F(GameConfigurationTest, SavedSettingsLoadBackWithThisMachinesId) {
    GameConfiguration saved(Defaults{});
    saved.maxFps = 60;
    saved.keyBindings[GameConfiguration::UP].primary = 17;
    // A foreign id goes into the file, but loading puts this machine's own id in its place, so a
    // copied settings file does not carry the old one over.
    saved.machineId = 99;
    ASSERT_TRUE(saved.save());
    GameConfiguration loaded;
    EXPECT_EQ(loaded.maxFps, 60);
    EXPECT_EQ(loaded.keyBindings[GameConfiguration::UP].primary, 17);
    EXPECT_EQ(loaded.machineId, getMachineId());
}

// The copies of one second take numbered names, so none replaces another.
TEST_F(GameConfigurationTest, DamagedFilesAreMovedAsideAndTheDefaultsSavedInTheirPlace) {
    GameConfiguration changed(Defaults{});
    changed.maxFps = 60;
    std::vector<uint8_t> record = bytesOf(changed);
    writeSignedFile(settingsPath(), u"FVL.hst", record);
    const std::string valid = readWholeFile(settingsPath());
    std::string flipped = valid;
    // Index 70 is past the 64-byte header, so one bit of the part behind it changes while the
    // header stays as it was.
    flipped[70] = static_cast<char>(flipped[70] ^ 0x01);
    // One byte short but signed as it is, so the signature holds and the size check has to refuse
    // it.
    std::vector<uint8_t> shortRecord(record.begin(), record.end() - 1);
    const struct {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"flipped byte", [&] { writeWholeFile(settingsPath(), flipped); }},
        {"signed for another name", [&] { writeSignedFile(settingsPath(), u"FVL.pro", record); }},
        {"wrong record size", [&] { writeSignedFile(settingsPath(), u"FVL.hst", shortRecord); }},
        {"one byte cut off", [&] { writeWholeFile(settingsPath(), valid.substr(0, valid.size() - 1)); }},
        {"header only", [&] { writeWholeFile(settingsPath(), valid.substr(0, 64)); }},
    };
    // The fixed clock gives each copy the same time in its name, so the first has no number and
    // the later ones end in -2 to -5.
    const std::string copy = settingsPath() + ".damaged-20231114-221320";
    int copies = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        const std::string before = readWholeFile(settingsPath());
        const std::string copyPath = ++copies == 1 ? copy : copy + "-" + std::to_string(copies);
        // Constructing loads the file, finds the damage and moves it away; nothing takes its place
        // until exit saves.
        GameConfiguration loaded;
        EXPECT_EQ(loaded.maxFps, 100);
        EXPECT_FALSE(std::filesystem::exists(settingsPath()));
        EXPECT_EQ(readWholeFile(copyPath), before);
        EXPECT_NE(log().find("'" + loggedSettingsPath() + "' failed its integrity or size check: moved to '" +
                             loggedSettingsPath() + copyPath.substr(settingsPath().size()) +
                             "'; the defaults apply."),
                  std::string::npos);
        loaded.exit();
        EXPECT_EQ(GameConfiguration().maxFps, 100);
        EXPECT_EQ(readWholeFile(copyPath), before);
    }
    // The undamaged bytes still load, so the cases above failed through their damage and not
    // through the way the file was made.
    writeWholeFile(settingsPath(), valid);
    EXPECT_EQ(GameConfiguration().maxFps, 60);
}

// Opening a link to itself fails as it does without permission, also for root.
TEST_F(GameConfigurationTest, ASettingsFileThatCannotBeReadIsNeverSavedOver) {
    const std::function<void()> makers[] = {
        [&] { std::filesystem::create_symlink("FVL.hst", settingsPath()); },
        [&] { std::filesystem::create_directory(settingsPath()); },
    };
    for (const auto& make : makers) {
        std::filesystem::remove_all(settingsPath());
        make();
        // symlink_status looks at the link itself; status would follow it round in a loop and
        // fail.
        const auto type = std::filesystem::symlink_status(settingsPath()).type();
        GameConfiguration configuration;
        EXPECT_EQ(configuration.maxFps, 100);
        configuration.maxFps = 60;
        // The refusal has to last: save reports false, and exit, which also saves, must leave the
        // link or folder in place.
        EXPECT_FALSE(configuration.save());
        configuration.exit();
        EXPECT_EQ(std::filesystem::symlink_status(settingsPath()).type(), type);
    }
    EXPECT_NE(log().find(
                  "'" + loggedSettingsPath() +
                  "' exists but could not be read: running on the defaults, and the file is not saved over."),
              std::string::npos);
}

TEST_F(GameConfigurationTest, ValuesOutOfRangeLoadAsTheirDefaults) {
    std::vector<uint8_t> image = defaultImage();
    putBytes(image, 3048, 2, 4);   // detail
    putBytes(image, 3052, 125, 4); // maxFps, at the edge
    putBytes(image, 3048 + 4, 125, 4);
    putBytes(image, 3064, static_cast<uint64_t>(-1), 4);             // audioQuality
    putBytes(image, 3068, 25, 4);                                    // soundVolume
    putBytes(image, 3072, 1000, 4);                                  // musicVolume
    putBytes(image, 3100, 241, 4);                                   // countryIndex
    putBytes(image, 3172, 2, 4);                                     // arrowPlacement
    putBytes(image, 3116 + 8 * 4, 456, 4);                           // FIRE primary
    putBytes(image, 3116 + 8 * 6 + 4, static_cast<uint64_t>(-7), 4); // MAP alternative
    image[3059] = 0x80;                                              // bVSync
    // The file is signed after the changes, so it passes the integrity check and the values
    // themselves are judged. Each bad field falls back on its own; the rest of the file is still
    // used.
    writeSignedFile(settingsPath(), u"FVL.hst", image);
    GameConfiguration loaded;
    EXPECT_EQ(loaded.detail, 1);
    // 125 is kept as the edge of the range, whereas the sound volume of 25 is refused and gives
    // its default of 24.
    EXPECT_EQ(loaded.maxFps, 125);
    EXPECT_EQ(loaded.audioQuality, 1);
    EXPECT_EQ(loaded.soundVolume, 24);
    EXPECT_EQ(loaded.musicVolume, 15);
    EXPECT_EQ(loaded.countryIndex, 0);
    EXPECT_EQ(loaded.arrowPlacement, 0);
    EXPECT_EQ(loaded.keyBindings[GameConfiguration::FIRE].primary, 57);
    EXPECT_EQ(loaded.keyBindings[GameConfiguration::MAP].alternative, 274);
    EXPECT_TRUE(loaded.bVSync);
    EXPECT_NE(log().find("detail holds 2, outside 0 to 1; using 1."), std::string::npos);
    EXPECT_NE(log().find("keyBindings[FIRE].primary holds 456"), std::string::npos);
}

TEST_F(GameConfigurationTest, PlayTimeAddsThisRunExceptFromAFutureStart) {
    GameConfiguration run(Defaults{});
    run.playTime = 5;
    // The run is 30 seconds old at exit, so 5 + 30 = 35 is stored.
    now += 30;
    run.exit();
    EXPECT_EQ(run.playTime, 35);
    EXPECT_EQ(GameConfiguration().playTime, 35);

    run.startTime = now + 1000;
    run.save();
    GameConfiguration future;
    EXPECT_EQ(future.startTime, now + 1000);
    // Sixty seconds on, the start still lies 940 seconds ahead. A negative span would lower the
    // total, so exit adds nothing.
    now += 60;
    future.exit();
    EXPECT_EQ(future.playTime, 35);

    run.startTime = now - 100;
    // Adding 100 seconds to a total 10 below the limit would overflow, so it stops at INT32_MAX.
    run.playTime = INT32_MAX - 10;
    run.exit();
    EXPECT_EQ(run.playTime, INT32_MAX);
}

TEST_F(GameConfigurationTest, UnbindingAKeyClearsEverySlotHoldingIt) {
    GameConfiguration configuration(Defaults{});
    // Key 57 now sits in two slots, FIRE primary and MAP alternative. Both become 0, the value for
    // no key, and the other slot of each pair is kept.
    configuration.keyBindings[GameConfiguration::MAP].alternative = 57;
    configuration.unbindKey(57);
    EXPECT_EQ(configuration.keyBindings[GameConfiguration::FIRE].primary, 0);
    EXPECT_EQ(configuration.keyBindings[GameConfiguration::FIRE].alternative, 272);
    EXPECT_EQ(configuration.keyBindings[GameConfiguration::MAP].alternative, 0);
    EXPECT_EQ(configuration.keyBindings[GameConfiguration::MAP].primary, 50);
}

TEST_F(GameConfigurationTest, HighScoresReplaceOnlyBetterResults) {
    EXPECT_EQ(HIGHSCORE_SIGN_CONSTANT, 0x46564C31u);
    GameConfiguration configuration(Defaults{});
    // The rows share one configuration, so their order matters. At index 2 a score of 0 does not
    // beat the empty entry, 900 in 130 s goes in, the same again is refused, 120 s wins on time,
    // 899 loses despite its 10 s, and 901 wins despite its 500 s. A negative index comes back as
    // it is, and 10, one past the last entry, gives -1.
    const struct {
        int32_t index;
        int32_t score;
        int32_t seconds;
        int32_t result;
    } cases[] = {
        {2, 0, 0, -1},    {2, 900, 130, 2},  {2, 900, 130, -1}, {2, 900, 120, 2},   {2, 899, 10, -1},
        {2, 901, 500, 2}, {-3, 1000, 1, -3}, {10, 1000, 1, -1}, {9, 1, 1000000, 9},
    };
    for (const auto& c : cases) {
        const auto before = configuration.toBytes();
        // Seconds come before the score here, the other way round from the rows.
        const int32_t result = configuration.insertHighScore(77, c.index, c.seconds, c.score, false, u"Eve");
        EXPECT_EQ(result, c.result) << c.index << " " << c.score << " " << c.seconds;
        if (result < 0) {
            EXPECT_EQ(configuration.toBytes(), before);
        } else {
            EXPECT_EQ(configuration.highScores[c.index].score, c.score);
            EXPECT_EQ(configuration.highScores[c.index].timeSeconds, c.seconds);
        }
    }
    const HIGHSCOREENTRY& entry = configuration.highScores[2];
    EXPECT_EQ(entry.points, 77);
    EXPECT_EQ(entry.levelIndex, 2);
    EXPECT_EQ(entry.timestamp, FIXED_TIME);
    EXPECT_EQ(entry.name.text(), "Eve");
    // An unsigned entry is marked by a digest of 1 followed by fifteen zeros, which tells it apart
    // from an entry never filled, whose digest is all zeros.
    Md5Digest unsignedMark{};
    unsignedMark[0] = 1;
    EXPECT_EQ(entry.digest, unsignedMark);
    EXPECT_EQ(entry.digestState(HIGHSCORE_SIGN_CONSTANT), HIGHSCOREENTRY::DigestState::UNSIGNED);
}

TEST_F(GameConfigurationTest, SignedEntriesHashTheKeyAndEveryStoredByte) {
    GameConfiguration configuration(Defaults{});
    // Bo and its terminator later overwrite the first three bytes of this name; the other 23 stay
    // in the field and go into the digest.
    configuration.highScores[4].name = u"A much longer earlier name";
    ASSERT_EQ(configuration.insertHighScore(1234, 4, 88, 950, true, u"Bo"), 4);
    const HIGHSCOREENTRY& entry = configuration.highScores[4];
    // Bytes 0 to 15 stay zero, as the entry is hashed with its digest field blank.
    std::vector<uint8_t> image(296, 0);
    putText(image, 16, std::string("Bo\0uch longer earlier name", 27));
    putBytes(image, 272, 4, 4);
    putBytes(image, 276, 1234, 4);
    putBytes(image, 280, 950, 4);
    putBytes(image, 284, 88, 4);
    putBytes(image, 288, FIXED_TIME, 8);
    EXPECT_EQ(entry.digest, md5DigestWithKey(0x46564C31u, image.data(), image.size()));
    EXPECT_EQ(entry.digestState(HIGHSCORE_SIGN_CONSTANT), HIGHSCOREENTRY::DigestState::SIGNED_VALID);
    HIGHSCOREENTRY changed = entry;
    // Changes one bit behind the terminator. The text still reads Bo, yet the signature no longer
    // fits.
    image[16 + 10] ^= 1;
    changed.name.readFrom(image.data() + 16);
    EXPECT_EQ(changed.name.text(), "Bo");
    EXPECT_EQ(changed.digestState(HIGHSCORE_SIGN_CONSTANT), HIGHSCOREENTRY::DigestState::SIGNED_INVALID);
    GameConfiguration reset(Defaults{});
    EXPECT_EQ(reset.highScores[4].digestState(HIGHSCORE_SIGN_CONSTANT), HIGHSCOREENTRY::DigestState::ZERO);
}

} // namespace
