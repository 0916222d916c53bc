/*
 * Scores a level's statistics, merges runs into best records, adds best records into totals, and
 * converts all of these to and from a fixed record. The counts and times are the source data;
 * computeScore derives the parts, total and full-marks flags from them, so mergeBest and
 * accumulate change the counts first and call it afterwards. readFrom takes the derived fields as
 * stored, without recomputing them.
 */
#include "records/LevelStats.h"

#include "records/RecordBytes.h"
#include "records/ValueRange.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A float truncated toward zero into an int; out-of-range values saturate and NaN gives 0.
int32_t truncateToInt(float value) {
    // NaN has to be caught first: it fails both range comparisons below and would reach the cast,
    // which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    // 2147483648 is exactly representable as a float and INT32_MAX is not, hence the comparison
    // with >= against the first value past the range.
    if (value >= 2147483648.0f) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

// Callers widen to 64 bits before adding, so the sum itself cannot overflow and only the final
// result is limited.
int32_t saturatingSum(int64_t sum) {
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// The sum rounded to single precision. The volatile keeps the rounding: GCC 12's vectoriser drops
// a double-to-float cast when it pairs two of them whose results go back into doubles.
double singlePrecisionSum(double a, double b) {
    const volatile float sum = static_cast<float>(a + b);
    return sum;
}

// std::clamp hands NaN back unchanged; truncateToInt later turns it into 0.
float clampUnit(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// achieved / available * maximum; a count of 0 or less earns the maximum.
int32_t sharePart(int32_t achieved, int32_t available, int32_t maximum) {
    if (available <= 0) {
        return maximum;
    }
    // The division is done in float and the fraction is dropped: 2 of 3 with a maximum of 100
    // gives 66.
    const float share = static_cast<float>(achieved) / static_cast<float>(available);
    return truncateToInt(share * static_cast<float>(maximum));
}

// A part granted because there was nothing to count earns its points but not the flag, which is
// what bCounted separates. A maximum of 0 never counts as full either.
bool isFull(int32_t part, int32_t maximum, bool bCounted) {
    return bCounted && maximum > 0 && part == maximum;
}

// A linear ramp from no marks at twice the par time to full marks at one second over par. With a
// par time of 60 and a maximum of 100, a is 120 and b is 61, so a time of 90 gives -30 / -59,
// about 0.508, and a part of 50.
int32_t timePart(double time, double parTime, int32_t maximum) {
    const float a = static_cast<float>(2.0 * parTime);
    const float b = static_cast<float>(parTime + 1.0);
    const float x = static_cast<float>(time);
    // A par time of 1 makes both ends of the ramp 2; the test avoids dividing by zero.
    const float share = a == b ? 0.0f : clampUnit((x - a) / (b - a));
    return truncateToInt(share * static_cast<float>(maximum));
}

// Layout.
constexpr size_t BONUS_LEVEL = 0;
constexpr size_t POINTS = 4;
constexpr size_t TIME = 8;
constexpr size_t PAR_TIME = 16;
// First of ten consecutive 4-byte counts, filling bytes 24 to 63; writeTo and readFrom step
// through them by index.
constexpr size_t PRESENTS_NEEDED = 24;
constexpr size_t TIME_SCORE = 64;
constexpr size_t TOTAL_SCORE = 92;
constexpr size_t FULL_FLAGS = 96;
constexpr size_t PERFECT = 103;
constexpr size_t NEW_RECORD_FLAGS = 104;
constexpr size_t PLAYS = 112;
constexpr size_t TOTAL_TIME = 120;
constexpr size_t TOTAL_LIVES_LOST = 128;
constexpr size_t TOTAL_PRESENTS_RUINED = 132;
constexpr size_t COMPLETED = 136;
constexpr size_t UNLOCKED = 137;
constexpr size_t AVERAGE_FPS = 140;
constexpr size_t EMPTY = 144;

} // namespace

void LevelStats::reset() {
    *this = LevelStats();
}

void LevelStats::computeScore() {
    // On a bonus level the time, secrets and lives parts all have a maximum of 0, leaving items as
    // the only source of score.
    const int32_t base = bBonusLevel ? 0 : NORMAL_PART;
    const bool bTimed = parTime > 0.0;
    timeScore = bTimed ? timePart(time, parTime, base) : base;
    bFullTime = isFull(timeScore, base, bTimed);

    // The maxima add up to PERFECT_SCORE in each case: 500 + 100 for presents and extras, or 600
    // without extras, plus 100 each for time, items, secrets and lives. Changing one part means
    // rebalancing the others.
    const int32_t presentsMaximum =
        bBonusLevel ? 0 : (extraPresents > 0 ? PRESENTS_PART_WITH_EXTRAS : PRESENTS_PART_WITHOUT_EXTRAS);
    presentsScore = sharePart(presentsDelivered, presentsNeeded, presentsMaximum);
    bFullPresents = isFull(presentsScore, presentsMaximum, presentsNeeded > 0);

    // The maximum must be 0 when there are no extra presents, because sharePart grants the whole
    // maximum for an empty count.
    const int32_t extrasMaximum = !bBonusLevel && extraPresents > 0 ? EXTRA_PRESENTS_PART : 0;
    extraPresentsScore = sharePart(extraPresentsDelivered, extraPresents, extrasMaximum);
    bFullExtraPresents = isFull(extraPresentsScore, extrasMaximum, extraPresents > 0);

    const int32_t itemsMaximum = bBonusLevel ? BONUS_ITEMS_PART : NORMAL_PART;
    itemsScore = sharePart(itemsCollected, items, itemsMaximum);
    bFullItems = isFull(itemsScore, itemsMaximum, items > 0);

    secretsScore = sharePart(secretsFound, secrets, base);
    bFullSecrets = isFull(secretsScore, base, secrets > 0);

    // Each lost life costs a quarter of the part: one lost gives 75 of 100, and four or more give
    // 0.
    const float livesShare = clampUnit(1.0f - static_cast<float>(livesLost) / LIVES_FOR_NOTHING);
    livesScore = truncateToInt(livesShare * static_cast<float>(base));
    bFullLives = isFull(livesScore, base, true);

    // Widening the first operand makes the whole chain of additions 64-bit.
    totalScore = saturatingSum(int64_t{timeScore} + presentsScore + extraPresentsScore + itemsScore +
                               secretsScore + livesScore);
    bPerfect = totalScore == PERFECT_SCORE;
}

// Each measure is compared on its own, so the merged record can combine the time of one run with
// the items of another. The record flags describe this run only, and the play totals, bCompleted
// and bUnlocked are left alone.
void LevelStats::mergeBest(const LevelStats& run) {
    // Remembered because an empty record holds zeros, which no run could beat where lower is
    // better; the first run is therefore taken as it is.
    const bool bWasEmpty = bEmpty;
    bBonusLevel = run.bBonusLevel;
    bNewRecordPoints = run.points > points;
    points = std::max(points, run.points);
    parTime = run.parTime;
    bNewRecordTime = false;
    if (bWasEmpty || time > run.time) {
        time = run.time;
        // On a bonus level a better time is still stored, but it is flagged only when it is also
        // below the par time, which was just taken from the run.
        bNewRecordTime = !bBonusLevel || run.time < parTime;
    }
    const auto raise = [](int32_t& total, int32_t& achieved, bool& bRecord, int32_t runTotal,
                          int32_t runAchieved) {
        // The available total follows the latest run, while the achieved count only rises.
        // Equalling the old best is not a new record, nor is achieving 0 in the first run.
        total = runTotal;
        bRecord = runAchieved > achieved;
        achieved = std::max(achieved, runAchieved);
    };
    raise(presentsNeeded, presentsDelivered, bNewRecordPresents, run.presentsNeeded, run.presentsDelivered);
    raise(extraPresents, extraPresentsDelivered, bNewRecordExtraPresents, run.extraPresents,
          run.extraPresentsDelivered);
    raise(items, itemsCollected, bNewRecordItems, run.items, run.itemsCollected);
    raise(secrets, secretsFound, bNewRecordSecrets, run.secrets, run.secretsFound);
    bNewRecordLives = false;
    if (bWasEmpty || run.livesLost < livesLost) {
        livesLost = run.livesLost;
        bNewRecordLives = !bBonusLevel;
    }
    if (bWasEmpty || run.presentsRuined < presentsRuined) {
        presentsRuined = run.presentsRuined;
    }
    // Keeps the lowest frame rate of the merged runs.
    if (bWasEmpty || run.averageFps < averageFps) {
        averageFps = run.averageFps;
    }
    computeScore();
    bEmpty = false;
}

void LevelStats::accumulate(const LevelStats& other) {
    // Totals are scored with the normal level's maxima, even when bonus levels were added in.
    bBonusLevel = false;
    points = saturatingSum(int64_t{points} + other.points);
    // Rounding happens after every addition, so the order in which records are added can affect
    // the last digits.
    parTime = singlePrecisionSum(parTime, other.parTime);
    time = singlePrecisionSum(time, other.time);
    // Only source counts are summed. The score parts are left out because computeScore rebuilds
    // them from the sums, so the total stays on the scale of a single level.
    for (int32_t LevelStats::*count :
         {&LevelStats::presentsNeeded, &LevelStats::presentsDelivered, &LevelStats::extraPresents,
          &LevelStats::extraPresentsDelivered, &LevelStats::items, &LevelStats::itemsCollected,
          &LevelStats::secrets, &LevelStats::secretsFound, &LevelStats::livesLost,
          &LevelStats::presentsRuined, &LevelStats::averageFps}) {
        this->*count = saturatingSum(int64_t{this->*count} + other.*count);
    }
    computeScore();
    bEmpty = false;
}

void LevelStats::writeTo(uint8_t* record) const {
    // Some bytes, such as 88 to 91, belong to no field; clearing them first makes the output
    // depend on the fields alone.
    std::fill_n(record, SIZE, 0);
    record::putBool(record, BONUS_LEVEL, bBonusLevel);
    record::putI32(record, POINTS, points);
    record::putF64(record, TIME, time);
    record::putF64(record, PAR_TIME, parTime);
    // The order of this array is the stored order, and readFrom lists the same fields in the same
    // sequence. Reordering one without the other would swap values silently.
    const int32_t counts[] = {presentsNeeded, presentsDelivered, extraPresents, extraPresentsDelivered,
                              items,          itemsCollected,    secrets,       secretsFound,
                              livesLost,      presentsRuined};
    for (size_t i = 0; i < std::size(counts); ++i) {
        record::putI32(record, PRESENTS_NEEDED + 4 * i, counts[i]);
    }
    const int32_t parts[] = {timeScore,  presentsScore, extraPresentsScore,
                             itemsScore, secretsScore,  livesScore};
    for (size_t i = 0; i < std::size(parts); ++i) {
        record::putI32(record, TIME_SCORE + 4 * i, parts[i]);
    }
    record::putI32(record, TOTAL_SCORE, totalScore);
    const bool fullFlags[] = {bFullTime,  bFullPresents, bFullExtraPresents,
                              bFullItems, bFullSecrets,  bFullLives};
    for (size_t i = 0; i < std::size(fullFlags); ++i) {
        record::putBool(record, FULL_FLAGS + i, fullFlags[i]);
    }
    record::putBool(record, PERFECT, bPerfect);
    const bool recordFlags[] = {bNewRecordPoints,        bNewRecordTime,  bNewRecordPresents,
                                bNewRecordExtraPresents, bNewRecordItems, bNewRecordSecrets,
                                bNewRecordLives};
    for (size_t i = 0; i < std::size(recordFlags); ++i) {
        record::putBool(record, NEW_RECORD_FLAGS + i, recordFlags[i]);
    }
    record::putI32(record, PLAYS, plays);
    record::putF64(record, TOTAL_TIME, totalTime);
    record::putI32(record, TOTAL_LIVES_LOST, totalLivesLost);
    record::putI32(record, TOTAL_PRESENTS_RUINED, totalPresentsRuined);
    record::putBool(record, COMPLETED, bCompleted);
    record::putBool(record, UNLOCKED, bUnlocked);
    record::putI32(record, AVERAGE_FPS, averageFps);
    record::putBool(record, EMPTY, bEmpty);
}

void LevelStats::readFrom(const uint8_t* record) {
    bBonusLevel = record::getBool(record, BONUS_LEVEL);
    points = record::getI32(record, POINTS);
    time = record::getF64(record, TIME);
    parTime = record::getF64(record, PAR_TIME);
    int32_t* counts[] = {&presentsNeeded, &presentsDelivered, &extraPresents, &extraPresentsDelivered,
                         &items,          &itemsCollected,    &secrets,       &secretsFound,
                         &livesLost,      &presentsRuined};
    for (size_t i = 0; i < std::size(counts); ++i) {
        *counts[i] = record::getI32(record, PRESENTS_NEEDED + 4 * i);
    }
    int32_t* parts[] = {&timeScore,  &presentsScore, &extraPresentsScore,
                        &itemsScore, &secretsScore,  &livesScore};
    for (size_t i = 0; i < std::size(parts); ++i) {
        *parts[i] = record::getI32(record, TIME_SCORE + 4 * i);
    }
    totalScore = record::getI32(record, TOTAL_SCORE);
    bool* fullFlags[] = {&bFullTime,  &bFullPresents, &bFullExtraPresents,
                         &bFullItems, &bFullSecrets,  &bFullLives};
    for (size_t i = 0; i < std::size(fullFlags); ++i) {
        *fullFlags[i] = record::getBool(record, FULL_FLAGS + i);
    }
    bPerfect = record::getBool(record, PERFECT);
    // Seven one-byte flags at 104 to 110, in the order that writeTo uses.
    bool* recordFlags[] = {&bNewRecordPoints,        &bNewRecordTime,  &bNewRecordPresents,
                           &bNewRecordExtraPresents, &bNewRecordItems, &bNewRecordSecrets,
                           &bNewRecordLives};
    for (size_t i = 0; i < std::size(recordFlags); ++i) {
        *recordFlags[i] = record::getBool(record, NEW_RECORD_FLAGS + i);
    }
    plays = record::getI32(record, PLAYS);
    totalTime = record::getF64(record, TOTAL_TIME);
    totalLivesLost = record::getI32(record, TOTAL_LIVES_LOST);
    totalPresentsRuined = record::getI32(record, TOTAL_PRESENTS_RUINED);
    bCompleted = record::getBool(record, COMPLETED);
    bUnlocked = record::getBool(record, UNLOCKED);
    averageFps = record::getI32(record, AVERAGE_FPS);
    bEmpty = record::getBool(record, EMPTY);
}

std::array<uint8_t, LevelStats::SIZE> LevelStats::toBytes() const {
    std::array<uint8_t, SIZE> bytes{};
    writeTo(bytes.data());
    return bytes;
}

int LevelStats::validate() {
    return keepFinite(time, u"time") + keepFinite(parTime, u"parTime") + keepFinite(totalTime, u"totalTime");
}
