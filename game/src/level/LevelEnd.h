#pragma once
#include "util/UColor.h"
#include "util/V3.h"

#include <cstdint>
#include <string>
#include <vector>

class GameConfiguration;
class LevelStats;
class ProfileData;

// The results of a finished level: the record steps (score, best record, high score) and the
// statistics lines with the hint and the prompt that follow them.

// The arguments of one end-of-level statistics line.
struct StatsLineSpec {
    int captionId;
    std::u16string value;
    int scorePart;
    UColor colour;
    int counterPitch;
    V3 target;
    double delay;
    double duration;
    bool bStar;
    bool bTrophy;
    bool bTotal;
};

// A text label of the end of the level, shown after the lines.
struct LevelEndText {
    std::u16string text;
    V3 position;
    double delay;
};

inline constexpr float FIRST_LINE_Y = 160.0f;
inline constexpr float FIRST_BONUS_LINE_Y = 100.0f;
inline constexpr float LINE_STEP = 35.0f;
inline constexpr float TOTAL_LINE_STEP = 105.0f;
inline constexpr double HINT_DELAY = 2.0;
inline constexpr double PROMPT_DELAY = 5.0;
inline constexpr int HINT_ABOVE_BOTTOM = 50;
inline constexpr int PROMPT_ABOVE_BOTTOM = 20;
inline constexpr UColor END_HINT_COLOUR = 0xFFFFFF00u;
inline constexpr UColor END_PROMPT_COLOUR = 0xFFFFFFFFu;

// Whether the level number names one of the ten levels; others have no title, music, best record or
// high-score entry.
bool isLevelNumber(int32_t levelNumber);
// The record steps of a finished level: the run scored with its average frame rate, merged into the
// profile's best record of the level and offered to the high-score table (signed unless cheats were
// used). The high-score index written, or -1. A level number outside 0-9 only scores the run
// (the level's opening logs it).
int32_t recordLevelEnd(LevelStats& run, int32_t playFrames, bool bCheatsUsed, int32_t levelNumber,
                       ProfileData& profile, GameConfiguration& configuration);
// The lines of a run, in order; the trophies come from the best record after the merge (none without
// one), the stars from the run. Bonus levels show only items, time and total.
std::vector<StatsLineSpec> levelEndLines(const LevelStats& run, const LevelStats* best);
// The delay after the last line: the last delay plus the last duration.
double delayAfterLines(const std::vector<StatsLineSpec>& lines);
// The end-of-level hint and the continue prompt, placed and delayed after the lines.
LevelEndText levelEndHint(int32_t levelNumber, int inputMode, double afterLines);
LevelEndText levelEndPrompt(int fireCode, double afterLines);
