/*
 * Resets, stores and checks a player's profile, and maps level numbers to file, title, music and
 * minimap names. The profile handles its name, id and current level itself and delegates each
 * level's slice of the record, and the totals, to LevelStats. The naming functions use no profile
 * state.
 */
#include "records/ProfileData.h"

#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "records/RecordBytes.h"
#include "records/ValueRange.h"
#include "util/Random.h"
#include "util/StringUtils.h"

#include <algorithm>

namespace {
constexpr ValueRange CURRENT_LEVEL_RANGE{ProfileData::NO_LEVEL, ProfileData::NUMLEVELS - 1,
                                         ProfileData::NO_LEVEL};
constexpr const char16_t* GAME_MUSIC[] = {u"musicGame1", u"musicGame2", u"musicGame3", u"musicGame4"};

[[noreturn]] void unhandledLevelNumber(int levelNumber) {
    RYX_ERROR_AS(u"ProfileData::levelNumberToFile", u"Unhandled level number (%d)", levelNumber);
}
} // namespace

void ProfileData::reset() {
    name = FixedUtf8String<256>();
    // Every reset draws a new id, so a reset profile does not keep its old identity.
    profileId = random32();
    for (LevelStats& level : levels) {
        level.reset();
    }
    totals.reset();
    currentLevel = NO_LEVEL;
}

// Gaps are ignored: with levels 0 and 5 completed the result is 5. A result of 0 means either that
// only level 0 is completed or that none is.
int32_t ProfileData::getHighestReachedLevel() const {
    for (int i = NUMLEVELS - 1; i >= 0; --i) {
        if (levels[i].bCompleted) {
            return i;
        }
    }
    return 0;
}

void ProfileData::writeTo(uint8_t* record) const {
    std::fill_n(record, SIZE, 0);
    name.writeTo(record + NAME_OFFSET);
    record::putU32(record, PROFILE_ID_OFFSET, profileId);
    for (int i = 0; i < NUMLEVELS; ++i) {
        levels[i].writeTo(record + LEVELS_OFFSET + LevelStats::SIZE * i);
    }
    totals.writeTo(record + TOTALS_OFFSET);
    record::putI32(record, CURRENT_LEVEL_OFFSET, currentLevel);
}

void ProfileData::readFrom(const uint8_t* record) {
    name.readFrom(record + NAME_OFFSET);
    profileId = record::getU32(record, PROFILE_ID_OFFSET);
    for (int i = 0; i < NUMLEVELS; ++i) {
        levels[i].readFrom(record + LEVELS_OFFSET + LevelStats::SIZE * i);
    }
    totals.readFrom(record + TOTALS_OFFSET);
    currentLevel = record::getI32(record, CURRENT_LEVEL_OFFSET);
}

int ProfileData::validate() {
    // NO_LEVEL is within the range, so a profile without a current level passes unchanged.
    int replaced = keepInRange(currentLevel, CURRENT_LEVEL_RANGE, u"currentLevel");
    for (LevelStats& level : levels) {
        replaced += level.validate();
    }
    return replaced + totals.validate();
}

std::u16string ProfileData::levelNumberToFile(int levelNumber) {
    if (levelNumber < 0 || levelNumber >= NUMLEVELS) {
        unhandledLevelNumber(levelNumber);
    }
    return formatString(u"./levels/a%d.lev", levelNumber);
}

std::u16string ProfileData::levelNumberToTitle(int levelNumber) {
    RYX_ASSERT(levelNumber >= 0 && levelNumber < NUMLEVELS);
    // Relies on the title texts having consecutive ids in level order.
    return ryx->pLanguage->getText(FIRST_LEVEL_TITLE_ID + levelNumber);
}

std::u16string ProfileData::levelNumberToMusic(int levelNumber) {
    if (levelNumber < 0) {
        RYX_ERROR_AS(u"ProfileData::levelNumberToMusic", u"Unhandled level number (%d)", levelNumber);
    }
    if (levelNumber == 0) {
        return u"musicMenu";
    }
    // Level 0 has the menu music, so the cycle starts at index 1: level 1 gets musicGame2, level 4
    // musicGame1 and level 5 musicGame2 again.
    return GAME_MUSIC[levelNumber % std::size(GAME_MUSIC)];
}

std::u16string ProfileData::levelNumberToMinimap(int levelNumber) {
    // Pads to two digits, unlike the level file name: level 3 gives minimap03 but a3.lev.
    return formatString(u"minimap%02d", levelNumber);
}
