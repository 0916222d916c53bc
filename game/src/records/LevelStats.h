#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// The statistics of one level: a run, a profile's best record of the level, or a profile's totals
// (152 bytes, little-endian, written field by field).
class LevelStats {
  public:
    static constexpr size_t SIZE = 152;
    static constexpr int32_t PERFECT_SCORE = 1000;
    // A normal level's share of the score for time, secrets and lives; a bonus level scores only items.
    static constexpr int32_t NORMAL_PART = 100;
    static constexpr int32_t PRESENTS_PART_WITH_EXTRAS = 500;
    static constexpr int32_t PRESENTS_PART_WITHOUT_EXTRAS = 600;
    static constexpr int32_t EXTRA_PRESENTS_PART = 100;
    static constexpr int32_t BONUS_ITEMS_PART = 1000;
    static constexpr float LIVES_FOR_NOTHING = 4.0f;

    bool bBonusLevel = false;
    int32_t points = 0;
    double time = 0.0;
    double parTime = 0.0;
    int32_t presentsNeeded = 0;
    int32_t presentsDelivered = 0;
    int32_t extraPresents = 0;
    int32_t extraPresentsDelivered = 0;
    int32_t items = 0;
    int32_t itemsCollected = 0;
    int32_t secrets = 0;
    int32_t secretsFound = 0;
    int32_t livesLost = 0;
    int32_t presentsRuined = 0;
    int32_t timeScore = 0;
    int32_t presentsScore = 0;
    int32_t extraPresentsScore = 0;
    int32_t itemsScore = 0;
    int32_t secretsScore = 0;
    int32_t livesScore = 0;
    int32_t totalScore = 0;
    bool bFullTime = false;
    bool bFullPresents = false;
    bool bFullExtraPresents = false;
    bool bFullItems = false;
    bool bFullSecrets = false;
    bool bFullLives = false;
    bool bPerfect = false;
    bool bNewRecordPoints = false;
    bool bNewRecordTime = false;
    bool bNewRecordPresents = false;
    bool bNewRecordExtraPresents = false;
    bool bNewRecordItems = false;
    bool bNewRecordSecrets = false;
    bool bNewRecordLives = false;
    int32_t plays = 0;
    double totalTime = 0.0;
    int32_t totalLivesLost = 0;
    int32_t totalPresentsRuined = 0;
    bool bCompleted = false;
    bool bUnlocked = false;
    int32_t averageFps = 0;
    bool bEmpty = true;

    // A reset record.
    LevelStats() = default;

    // Every field 0, then bEmpty set.
    void reset();
    // The six score parts, the total and the full-marks flags from the counts, in single precision.
    void computeScore();
    // Merges a finished run into this best record.
    void mergeBest(const LevelStats& run);
    // Adds a best record into this totals record.
    void accumulate(const LevelStats& other);

    void writeTo(uint8_t* record) const;
    void readFrom(const uint8_t* record);
    std::array<uint8_t, SIZE> toBytes() const;
    // Non-finite times become 0, with a log line; the number replaced.
    int validate();
};
