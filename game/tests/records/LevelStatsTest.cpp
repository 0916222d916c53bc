/*
 * Checks how a level's record is scored, merged with another run, added into totals and laid out
 * in bytes. Most tests fill the plain fields of a LevelStats, let computeScore, mergeBest or
 * accumulate derive scores and flags from them, and compare the outcome with fixed numbers. The
 * scores follow the inputs only when such a call runs, so a test that changes a field calls
 * computeScore again. The layout test sets score fields directly instead, because it is about
 * their place and not their value.
 */
#include "records/LevelStats.h"
#include "support/RecordBytesSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

namespace {

// Leaves the counts at their defaults, so that only the two times can change the score.
LevelStats timed(double parTime, double time) {
    LevelStats stats;
    stats.parTime = parTime;
    stats.time = time;
    stats.computeScore();
    return stats;
}

// The time part is full up to par plus 1 and falls in a straight line to 0 at twice par. For par
// 60 and time 75 that is (120 - 75) / 59 = 0.7627, cut to 76. For par 10 and time 12.8 the exact
// answer is 7.2 / 9 = 80; the expected 79 is what single precision leaves after cutting, so doing
// the sum in double would break this row.
TEST(LevelStatsTest, TimeScoresInSinglePrecision) {
    // With par 1, par plus 1 and twice par coincide, the line has no length, and both rows expect
    // 0. A par of zero or less gives the full 100 but not the full-time flag.
    const struct {
        double parTime;
        double time;
        int32_t timeScore;
        bool bFullTime;
    } cases[] = {
        {60, 61, 100, true},   {60, 30, 100, true},   {60, 75, 76, false}, {60, 90.5, 50, false},
        {60, 120, 0, false},   {60, 500, 0, false},   {1, 0.5, 0, false},  {1, 7, 0, false},
        {10, 11.9, 90, false}, {10, 12.8, 79, false}, {0, 99, 100, false}, {-5, 1, 100, false},
    };
    for (const auto& c : cases) {
        const LevelStats stats = timed(c.parTime, c.time);
        EXPECT_EQ(stats.timeScore, c.timeScore) << c.parTime << " " << c.time;
        EXPECT_EQ(stats.bFullTime, c.bFullTime) << c.parTime << " " << c.time;
    }
}

// An ordinary level is worth 1000: 600 for presents and 100 each for time, items, secrets and
// lives. When there are extra presents, the 600 splits into 500 and 100. A bonus level puts all
// 1000 on its items.
TEST(LevelStatsTest, CountsScoreTheirShareOfEachPart) {
    const struct {
        const char* name;
        bool bBonusLevel;
        int32_t needed, delivered, extras, extrasDelivered, items, collected, secrets, found, livesLost;
        // Fractions are cut, not rounded: 600 * 7 / 9 = 466.67 gives 466. The 21 of 25 row is 504
        // on paper and 503 in single precision. A part with nothing to count gets its full share,
        // as the items and secrets do in the first row.
        int32_t presentsScore, extraPresentsScore, itemsScore, secretsScore, livesScore, totalScore;
    } cases[] = {
        {"7 of 9 presents", false, 9, 7, 0, 0, 0, 0, 0, 0, 0, 466, 0, 100, 100, 100, 866},
        {"21 of 25 presents", false, 25, 21, 0, 0, 0, 0, 0, 0, 0, 503, 0, 100, 100, 100, 903},
        {"29 of 50 items", false, 0, 0, 0, 0, 50, 29, 0, 0, 0, 600, 0, 58, 100, 100, 958},
        {"extras", false, 4, 4, 2, 1, 0, 0, 2, 1, 1, 500, 50, 100, 50, 75, 875},
        {"bonus 30 of 40", true, 0, 0, 0, 0, 40, 30, 0, 0, 3, 0, 0, 750, 0, 0, 750},
        {"bonus 40 of 40", true, 0, 0, 0, 0, 40, 40, 0, 0, 0, 0, 0, 1000, 0, 0, 1000},
        {"five lives lost", false, 1, 1, 0, 0, 0, 0, 0, 0, 5, 600, 0, 100, 100, 0, 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelStats stats;
        stats.bBonusLevel = c.bBonusLevel;
        stats.presentsNeeded = c.needed;
        stats.presentsDelivered = c.delivered;
        stats.extraPresents = c.extras;
        stats.extraPresentsDelivered = c.extrasDelivered;
        stats.items = c.items;
        stats.itemsCollected = c.collected;
        stats.secrets = c.secrets;
        stats.secretsFound = c.found;
        stats.livesLost = c.livesLost;
        stats.computeScore();
        // No par time is set here, which earns an ordinary level the whole time part.
        EXPECT_EQ(stats.timeScore, c.bBonusLevel ? 0 : 100);
        EXPECT_EQ(stats.presentsScore, c.presentsScore);
        EXPECT_EQ(stats.extraPresentsScore, c.extraPresentsScore);
        EXPECT_EQ(stats.itemsScore, c.itemsScore);
        EXPECT_EQ(stats.secretsScore, c.secretsScore);
        // Each lost life costs 25, so one leaves 75; five would give -25, and the part stops at 0.
        EXPECT_EQ(stats.livesScore, c.livesScore);
        EXPECT_EQ(stats.totalScore, c.totalScore);
        EXPECT_EQ(stats.bPerfect, c.totalScore == 1000);
    }
}

// The flags are stricter than the scores: a part with nothing to count, or a level without a par
// time, scores in full yet does not get its flag. Lives are the exception, since losing none is an
// achievement in itself.
TEST(LevelStatsTest, FullMarksNeedSomethingToCount) {
    LevelStats stats;
    stats.presentsNeeded = stats.presentsDelivered = 3;
    stats.items = 2;
    stats.itemsCollected = 1;
    stats.computeScore();
    EXPECT_TRUE(stats.bFullPresents);
    EXPECT_FALSE(stats.bFullItems);
    EXPECT_FALSE(stats.bFullExtraPresents);
    EXPECT_FALSE(stats.bFullSecrets);
    EXPECT_FALSE(stats.bFullTime);
    EXPECT_TRUE(stats.bFullLives);
}

TEST(LevelStatsTest, HugeAndNonFiniteValuesSaturate) {
    LevelStats stats;
    stats.items = 1;
    stats.itemsCollected = INT32_MAX;
    stats.presentsNeeded = 1;
    stats.presentsDelivered = INT32_MAX;
    // A negative loss would lift the lives part above 100, so it is held at 100.
    stats.livesLost = INT32_MIN;
    stats.parTime = 60;
    // NaN fails ordinary comparisons, and converting it to an integer is undefined in C++, so the
    // time part must settle on 0 before any conversion.
    stats.time = std::numeric_limits<double>::quiet_NaN();
    stats.computeScore();
    EXPECT_EQ(stats.itemsScore, INT32_MAX);
    EXPECT_EQ(stats.presentsScore, INT32_MAX);
    EXPECT_EQ(stats.livesScore, 100);
    EXPECT_EQ(stats.timeScore, 0);
    EXPECT_EQ(stats.totalScore, INT32_MAX);
    // Two parts now sit at the lower limit. Their sum has to be limited as well, since a wrapped
    // 32-bit sum would come out near zero.
    stats.itemsCollected = INT32_MIN;
    stats.presentsDelivered = INT32_MIN;
    stats.computeScore();
    EXPECT_EQ(stats.totalScore, INT32_MIN);
}

// The scores stay uncomputed and bEmpty keeps the constructor's value, true, so the method under
// test has to derive both.
LevelStats run(int32_t points, double time, int32_t presents, int32_t livesLost) {
    LevelStats result;
    result.points = points;
    result.time = time;
    result.parTime = 60;
    result.presentsNeeded = 5;
    result.presentsDelivered = presents;
    result.livesLost = livesLost;
    result.presentsRuined = 2;
    result.averageFps = 58;
    return result;
}

TEST(LevelStatsTest, MergingIntoAnEmptyRecordTakesTheWholeRun) {
    LevelStats best;
    best.mergeBest(run(300, 80, 4, 2));
    EXPECT_FALSE(best.bEmpty);
    EXPECT_EQ(best.time, 80);
    EXPECT_EQ(best.livesLost, 2);
    EXPECT_EQ(best.presentsRuined, 2);
    EXPECT_EQ(best.averageFps, 58);
    EXPECT_TRUE(best.bNewRecordPoints);
    EXPECT_TRUE(best.bNewRecordTime);
    EXPECT_TRUE(best.bNewRecordPresents);
    EXPECT_TRUE(best.bNewRecordLives);
    // 480 is 4 of 5 presents out of 600, the 0 stands for extra presents, items and secrets are
    // full with nothing to count, and two lost lives leave 50.
    EXPECT_EQ(best.totalScore, timed(60, 80).timeScore + 480 + 0 + 100 + 100 + 50);
}

TEST(LevelStatsTest, MergingABetterTimeKeepsTheBetterPoints) {
    LevelStats best;
    best.mergeBest(run(300, 80, 4, 2));
    // The record may mix runs: points stay from the first, time comes from the second. The flags
    // describe the latest merge alone, and equal presents or lives do not count as a new record.
    best.mergeBest(run(200, 70, 4, 2));
    EXPECT_EQ(best.points, 300);
    EXPECT_EQ(best.time, 70);
    EXPECT_FALSE(best.bNewRecordPoints);
    EXPECT_TRUE(best.bNewRecordTime);
    EXPECT_FALSE(best.bNewRecordPresents);
    EXPECT_FALSE(best.bNewRecordLives);
    LevelStats bonus;
    LevelStats bonusRun = run(0, 70, 0, 1);
    // A bonus level sets no time or lives record, even when merged into an empty one.
    bonusRun.bBonusLevel = true;
    bonus.mergeBest(bonusRun);
    EXPECT_FALSE(bonus.bNewRecordTime);
    EXPECT_FALSE(bonus.bNewRecordLives);
}

TEST(LevelStatsTest, TotalsAddBestRecordsRoundingTimesToSinglePrecision) {
    LevelStats totals;
    LevelStats first = run(100, 0.1, 5, 0);
    LevelStats second = run(INT32_MAX, 0.2, 5, 1);
    second.bBonusLevel = true;
    totals.accumulate(first);
    totals.accumulate(second);
    totals.accumulate(LevelStats());
    // The sum is rounded to float after each addition, so the second step starts from 0.1f and not
    // 0.1. Rounding once at the end would be a different calculation.
    EXPECT_EQ(totals.time, static_cast<double>(static_cast<float>(static_cast<double>(0.1f) + 0.2)));
    EXPECT_NE(totals.time, 0.1 + 0.2);
    EXPECT_EQ(totals.parTime, 120);
    // 100 plus INT32_MAX stays at the limit instead of wrapping.
    EXPECT_EQ(totals.points, INT32_MAX);
    EXPECT_EQ(totals.presentsNeeded, 10);
    EXPECT_EQ(totals.livesLost, 1);
    // Frame rates are summed like the counts, 58 + 58; the total is not an average.
    EXPECT_EQ(totals.averageFps, 116);
    EXPECT_FALSE(totals.bBonusLevel);
    EXPECT_FALSE(totals.bEmpty);
    // 10 of 10 presents give 600, although neither run was scored beforehand.
    EXPECT_EQ(totals.presentsScore, 600);
}

TEST(LevelStatsTest, EachFieldLandsAtItsOffset) {
    LevelStats stats;
    // Starting from zeros means the comparison also requires the gaps between fields, such as
    // bytes 88 to 91 and byte 102, to be written as zero.
    std::vector<uint8_t> expected(LevelStats::SIZE, 0);
    stats.bBonusLevel = true;
    expected[0] = 1;
    stats.points = 1;
    putBytes(expected, 4, 1, 4);
    stats.time = 2.5;
    putDouble(expected, 8, 2.5);
    stats.parTime = 3.5;
    putDouble(expected, 16, 3.5);
    // The order of these pointers is the order in the record: entry i lies at 24 + 4 * i, so
    // livesScore, entry 15, is at 84. The values 10 to 25 differ, which exposes two swapped
    // fields.
    int32_t* counts[] = {&stats.presentsNeeded,
                         &stats.presentsDelivered,
                         &stats.extraPresents,
                         &stats.extraPresentsDelivered,
                         &stats.items,
                         &stats.itemsCollected,
                         &stats.secrets,
                         &stats.secretsFound,
                         &stats.livesLost,
                         &stats.presentsRuined,
                         &stats.timeScore,
                         &stats.presentsScore,
                         &stats.extraPresentsScore,
                         &stats.itemsScore,
                         &stats.secretsScore,
                         &stats.livesScore};
    for (int i = 0; i < 16; ++i) {
        *counts[i] = 10 + i;
        putBytes(expected, 24 + 4 * i, 10 + i, 4);
    }
    stats.totalScore = 999;
    putBytes(expected, 92, 999, 4);
    bool* flags[] = {&stats.bFullTime,  &stats.bFullPresents, &stats.bFullExtraPresents,
                     &stats.bFullItems, &stats.bFullSecrets,  &stats.bFullLives};
    for (int i = 0; i < 6; ++i) {
        *flags[i] = true;
        expected[96 + i] = 1;
    }
    stats.bPerfect = true;
    expected[103] = 1;
    bool* records[] = {&stats.bNewRecordPoints,        &stats.bNewRecordTime,  &stats.bNewRecordPresents,
                       &stats.bNewRecordExtraPresents, &stats.bNewRecordItems, &stats.bNewRecordSecrets,
                       &stats.bNewRecordLives};
    for (int i = 0; i < 7; ++i) {
        *records[i] = true;
        expected[104 + i] = 1;
    }
    stats.plays = 40;
    putBytes(expected, 112, 40, 4);
    stats.totalTime = 41.25;
    putDouble(expected, 120, 41.25);
    stats.totalLivesLost = 42;
    putBytes(expected, 128, 42, 4);
    stats.totalPresentsRuined = 43;
    putBytes(expected, 132, 43, 4);
    stats.bCompleted = true;
    expected[136] = 1;
    stats.bUnlocked = true;
    expected[137] = 1;
    stats.averageFps = 44;
    putBytes(expected, 140, 44, 4);
    // Cleared because a new record starts with this flag set, which would put a 1 at offset 144.
    stats.bEmpty = false;
    const auto bytes = stats.toBytes();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);
    LevelStats copy;
    copy.readFrom(expected.data());
    EXPECT_EQ(copy.toBytes(), bytes);
    EXPECT_EQ(LevelStats().toBytes()[144], 1);
}

} // namespace
