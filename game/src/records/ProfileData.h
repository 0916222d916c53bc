#pragma once
#include "records/LevelStats.h"
#include "util/FixedUtf8String.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// One player's profile: name, identity, the best record of each level, the totals and the level
// selected on the world map (1944 bytes, little-endian, written field by field).
class ProfileData {
  public:
    static constexpr size_t SIZE = 1944;
    static constexpr int NUMLEVELS = 10;
    static constexpr size_t NAME_OFFSET = 0;
    static constexpr size_t PROFILE_ID_OFFSET = 256;
    static constexpr size_t LEVELS_OFFSET = 264;
    static constexpr size_t TOTALS_OFFSET = 1784;
    static constexpr size_t CURRENT_LEVEL_OFFSET = 1936;
    static constexpr int32_t NO_LEVEL = -1;
    static constexpr int FIRST_LEVEL_TITLE_ID = 721;

    // An empty name marks a free slot.
    FixedUtf8String<256> name;
    uint32_t profileId = 0;
    std::array<LevelStats, NUMLEVELS> levels;
    LevelStats totals;
    int32_t currentLevel = NO_LEVEL;

    ProfileData() { reset(); }

    // A new profile: empty name, a random identity, reset records, no level selected.
    void reset();
    // The highest level with bCompleted set; 0 when there is none.
    int32_t getHighestReachedLevel() const;

    void writeTo(uint8_t* record) const;
    void readFrom(const uint8_t* record);
    // Values loading does not accept get their defaults, with a log line; the number replaced.
    int validate();

    // "./levels/a0.lev" to "./levels/a9.lev"; any other number is fatal.
    static std::u16string levelNumberToFile(int levelNumber);
    static std::u16string levelNumberToTitle(int levelNumber);
    static std::u16string levelNumberToMusic(int levelNumber);
    static std::u16string levelNumberToMinimap(int levelNumber);
};
