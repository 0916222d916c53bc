/*
 * Checks the table of ten player profiles: adding, deleting, choosing the current one, and how the
 * table is written and read back. Tests of the table alone start from free slots, while those
 * about the file use the plain constructor, which loads FVL.pro, and rely on the destructor to
 * save. Inner scopes therefore matter: the first manager must be gone before the next one or the
 * file is examined. The byte layout test fixes the offsets that the saved file depends on.
 */
#include "records/ProfileManager.h"
#include "support/FatalErrorCapture.h"
#include "support/GameTestSupport.h"
#include "support/RecordBytesSupport.h"
#include "util/Random.h"

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using FreeSlots = ProfileManager::FreeSlotsOnly;

class ProfileManagerTest : public GameTest {
  protected:
    // Names are P followed by one digit, so count may be at most 10. Each added profile becomes
    // the current one.
    static void addPlayers(ProfileManager& profiles, int count) {
        for (int i = 0; i < count; ++i) {
            profiles.addProfile(u"P" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
        }
    }

    // Includes the free slots, whose names are empty, so a comparison shows position as well as
    // content.
    static std::vector<std::u16string> names(const ProfileManager& profiles) {
        std::vector<std::u16string> result;
        for (int i = 0; i < ProfileManager::NUM_SLOTS; ++i) {
            result.push_back(profiles.getProfileName(i));
        }
        return result;
    }
};

TEST_F(ProfileManagerTest, DeletingMovesTheLaterSlotsDown) {
    ProfileManager profiles{FreeSlots{}};
    addPlayers(profiles, 3);
    profiles.currentProfile = 1;
    // Kept from before the deletion to prove that the whole profile moves, not just its name.
    const uint32_t thirdId = profiles.slots[2].profileId;
    profiles.deleteProfile(1);
    EXPECT_EQ(names(profiles),
              (std::vector<std::u16string>{u"P0", u"P2", u"", u"", u"", u"", u"", u"", u"", u""}));
    EXPECT_EQ(profiles.slots[1].profileId, thirdId);
    // The index stays at 1, which now means P2, the profile that moved into the gap.
    EXPECT_EQ(profiles.currentProfile, 1);
    EXPECT_EQ(profiles.countProfiles(), 2);
    const auto bytes = profiles.toBytes();
    // Two profiles end at 8 + 1944 * 2 = 3896. Everything after that must be zero, so no trace of
    // the moved profile stays in its old slot.
    EXPECT_TRUE(std::all_of(bytes.begin() + 8 + 1944 * 2, bytes.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(ProfileManagerTest, AFullTableTakesANewPlayerOnlyAfterADeletion) {
    ProfileManager profiles{FreeSlots{}};
    addPlayers(profiles, 10);
    EXPECT_EQ(profiles.currentProfile, 9);
    // With ten slots taken the new name is dropped and nobody is replaced.
    profiles.addProfile(u"Eleventh");
    EXPECT_EQ(profiles.countProfiles(), 10);
    // Slots 5 to 9 move down by one, so the free slot is the last and not the deleted one.
    profiles.deleteProfile(4);
    EXPECT_EQ(profiles.countProfiles(), 9);
    EXPECT_EQ(profiles.getProfileName(9), u"");
    profiles.addProfile(u"New");
    EXPECT_EQ(profiles.getProfileName(9), u"New");
    EXPECT_EQ(profiles.currentProfile, 9);
    // A free slot is all zeros, while a new player needs -1 here and level records marked empty.
    // This catches a profile that was named without being reset.
    EXPECT_EQ(profiles.slots[9].currentLevel, -1);
    EXPECT_TRUE(profiles.slots[9].levels[3].bEmpty);
}

TEST_F(ProfileManagerTest, DeletingTheOnlyProfileLeavesNoneAndBadIndicesDoNothing) {
    ProfileManager profiles{FreeSlots{}};
    addPlayers(profiles, 1);
    // Comparing the whole image shows that a bad index changes nothing at all, not just the count.
    const auto before = profiles.toBytes();
    profiles.deleteProfile(-1);
    profiles.deleteProfile(10);
    EXPECT_EQ(profiles.toBytes(), before);
    EXPECT_EQ(profiles.getProfileName(10), u"");
    EXPECT_EQ(profiles.getProfileName(-1), u"");
    profiles.deleteProfile(0);
    EXPECT_EQ(profiles.countProfiles(), 0);
    EXPECT_EQ(profiles.currentProfile, 0);
}

TEST_F(ProfileManagerTest, NamesAreCutToSixteenUnitsWhenMadeCurrent) {
    {
        ProfileManager profiles;
        profiles.addProfile(u"ABCDEFGHIJKLMNOPQRST");
        EXPECT_EQ(profiles.getProfileName(0), u"ABCDEFGHIJKLMNOP");
        // Fifteen letters and then a character made of two UTF-16 units. Cutting at 16 would keep
        // half of that pair, so the name ends at 15 units.
        profiles.addProfile(u"abcdefghijklmno\xD83D\xDE00z");
        EXPECT_EQ(profiles.getProfileName(1), u"abcdefghijklmno");
    }
    EXPECT_NE(log().find("Changing profile to 'ABCDEFGHIJKLMNOP'..."), std::string::npos);
    ProfileManager reloaded;
    EXPECT_EQ(reloaded.getProfileName(0), u"ABCDEFGHIJKLMNOP");
    // The current index is saved too: the second profile was current when the first manager was
    // destroyed.
    EXPECT_EQ(reloaded.currentProfile, 1);
}

// The expected id is built by repeating the generator's arithmetic here. The profile must be the
// first to draw after the seed, or the two sequences drift apart.
TEST_F(ProfileManagerTest, ANewProfileDrawsItsIdFromTheGenerator) {
    seedRandomGenerator(7);
    uint32_t state = 7;
    const auto draw = [&state] {
        // Unsigned arithmetic wraps at 32 bits, as the generator needs. From 7 the state becomes
        // 4029102, and its upper half, the number drawn, is 61.
        state = state * 214013u + 2531011u;
        return state >> 16;
    };
    // Two statements fix the order of the draws; inside one expression C++ would leave it open.
    const uint32_t low = draw();
    const uint32_t high = draw();
    ProfileData profile;
    EXPECT_EQ(profile.profileId, low | high << 16);
    EXPECT_EQ(profile.currentLevel, -1);
    EXPECT_EQ(profile.getHighestReachedLevel(), 0);
    profile.levels[0].bCompleted = true;
    EXPECT_EQ(profile.getHighestReachedLevel(), 0);
    profile.levels[6].bCompleted = true;
    // The highest completed level counts, even though levels 1 to 5 are not completed.
    EXPECT_EQ(profile.getHighestReachedLevel(), 6);
}

TEST_F(ProfileManagerTest, LevelNumbersNameTheirFilesTitlesMusicAndMaps) {
    EXPECT_EQ(ProfileData::levelNumberToFile(0), u"./levels/a0.lev");
    EXPECT_EQ(ProfileData::levelNumberToFile(9), u"./levels/a9.lev");
    EXPECT_NE(fatalTextOf([] { ProfileData::levelNumberToFile(10); }).find(u"Unhandled level number (10)"),
              std::u16string::npos);
    EXPECT_NE(fatalTextOf([] { ProfileData::levelNumberToMusic(-1); }).find(u"Unhandled level number (-1)"),
              std::u16string::npos);
    // After the menu music of level 0 the track is 1 plus the remainder of level / 4: level 3
    // gives 4, level 4 gives 1, level 9 gives 2.
    const std::u16string music[] = {u"musicMenu",  u"musicGame2", u"musicGame3", u"musicGame4",
                                    u"musicGame1", u"musicGame2", u"musicGame3", u"musicGame4",
                                    u"musicGame1", u"musicGame2"};
    for (int level = 0; level < 10; ++level) {
        EXPECT_EQ(ProfileData::levelNumberToMusic(level), music[level]);
    }
    EXPECT_EQ(ProfileData::levelNumberToMinimap(3), u"minimap03");
    language().setLanguage(0);
    EXPECT_EQ(ProfileData::levelNumberToTitle(2), language().getText(723));
    EXPECT_NE(fatalTextOf([] { ProfileData::levelNumberToTitle(10); }).find(u"levelNumber >= 0"),
              std::u16string::npos);
}

TEST_F(ProfileManagerTest, FieldsLandAtTheirOffsets) {
    ProfileManager profiles{FreeSlots{}};
    profiles.currentProfile = 3;
    std::vector<uint8_t> expected(ProfileManager::SIZE, 0);
    putBytes(expected, 0, 3, 4);
    // The header takes 8 bytes and a slot 1944, so slot 3 starts at 5840. Inside it come the name,
    // the id at 256, ten level records of 152 bytes from 264, the totals at 1784 and the current
    // level at 1936.
    const size_t base = 8 + 1944 * 3;
    putText(expected, base, "Ann");
    putBytes(expected, base + 256, 0xA1B2C3D4, 4);
    for (int level = 0; level < 10; ++level) {
        // Offset 144 in a level record is its bEmpty flag, set in each reset record and in the
        // totals below.
        expected[base + 264 + 152 * level + 144] = 1;
    }
    expected[base + 1784 + 144] = 1;
    putBytes(expected, base + 264 + 152 * 2 + 4, 77, 4);
    putBytes(expected, base + 1784 + 4, 88, 4);
    putBytes(expected, base + 1936, 5, 4);
    // The other slots were never used: all zero. Slot 3 holds reset level records.
    ProfileData& slot = profiles.slots[3];
    ProfileData fresh;
    fresh.name = u"Ann";
    // Replaces the random id that the constructor drew, which would differ from the expected
    // bytes.
    fresh.profileId = 0xA1B2C3D4;
    fresh.levels[2].points = 77;
    fresh.totals.points = 88;
    fresh.currentLevel = 5;
    slot = fresh;
    const auto bytes = profiles.toBytes();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);
    ProfileManager copy{FreeSlots{}};
    copy.readFrom(expected.data());
    EXPECT_EQ(copy.toBytes(), bytes);
}

TEST_F(ProfileManagerTest, ValuesOutOfRangeLoadAsTheirDefaults) {
    ProfileManager profiles{FreeSlots{}};
    addPlayers(profiles, 2);
    // toBytes writes these values as they are, which is how they get into the file. The valid
    // range is 0 to 9, so 12 and 10 lie outside, while the 9 in slot 0 tests the last value
    // accepted.
    profiles.currentProfile = 12;
    profiles.slots[1].currentLevel = 10;
    profiles.slots[0].currentLevel = 9;
    profiles.slots[1].levels[4].time = std::numeric_limits<double>::infinity();
    profiles.slots[1].totals.totalTime = std::numeric_limits<double>::quiet_NaN();
    const auto image = profiles.toBytes();
    // The file has to be well formed in every other way, so that loading reaches the single values
    // instead of rejecting the whole file.
    writeSignedFile(dataFile("FVL.pro"), u"FVL.pro", std::vector<uint8_t>(image.begin(), image.end()));
    ProfileManager loaded;
    EXPECT_EQ(loaded.currentProfile, 0);
    EXPECT_EQ(loaded.slots[1].currentLevel, -1);
    EXPECT_EQ(loaded.slots[0].currentLevel, 9);
    EXPECT_EQ(loaded.slots[1].levels[4].time, 0.0);
    EXPECT_EQ(loaded.slots[1].totals.totalTime, 0.0);
    // One bad value costs only itself; the rest of the profile survives.
    EXPECT_EQ(loaded.getProfileName(1), u"P1");
    EXPECT_NE(log().find("currentProfile holds 12"), std::string::npos);
}

TEST_F(ProfileManagerTest, ADamagedFileLeavesTenFreeSlotsAndIsKeptAside) {
    writeWholeFile(dataFile("FVL.pro"), std::string(200, 'x'));
    const std::string copy = dataFile("FVL.pro.damaged-20231114-221320");
    {
        ProfileManager profiles;
        EXPECT_EQ(profiles.countProfiles(), 0);
        EXPECT_EQ(profiles.currentProfile, 0);
        EXPECT_EQ(readWholeFile(copy), std::string(200, 'x'));
    }
    // Saving on destruction puts a valid file in its place.
    EXPECT_EQ(ProfileManager().countProfiles(), 0);
    EXPECT_NE(readWholeFile(dataFile("FVL.pro")), std::string(200, 'x'));
    EXPECT_EQ(readWholeFile(copy), std::string(200, 'x'));
    EXPECT_NE(log().find("moved to '" + dataFile("/FVL.pro.damaged-20231114-221320") + "'"),
              std::string::npos);
}

// Opening a link to itself fails as it does without permission, also for root.
TEST_F(ProfileManagerTest, AProfileFileThatCannotBeReadIsNeverSavedOver) {
    std::filesystem::create_symlink("FVL.pro", dataFile("FVL.pro"));
    {
        ProfileManager profiles;
        profiles.addProfile(u"Ann");
        // A failed read is remembered: writing now could destroy profiles that are merely
        // unreadable at the moment.
        EXPECT_FALSE(profiles.save());
    }
    // Checked after the scope, so it covers the destructor's save as well. is_symlink looks at the
    // link itself and does not follow it.
    EXPECT_TRUE(std::filesystem::is_symlink(dataFile("FVL.pro")));
}

} // namespace
