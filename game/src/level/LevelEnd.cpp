/*
 * Turns a finished run into records and into the layout of its results. recordLevelEnd() has to
 * come before levelEndLines(), which reads the scores computed and the record flags set there. The
 * lines' delays add up, and delayAfterLines() passes their end on to the hint and the prompt.
 */
#include "level/LevelEnd.h"

#include "app/NumberFormat.h"
#include "language/Language.h"
#include "language/StringIds.h"
#include "level/ContinuePrompt.h"
#include "level/GameController.h"
#include "level/StatsLine.h"
#include "records/GameConfiguration.h"
#include "records/LevelStats.h"
#include "records/ProfileData.h"
#include "render/RyxGraphics.h"
#include "util/StringUtils.h"

namespace {

// A row of the table in levelEndLines(). It is filled by position, so the field order and the rows
// have to change together.
struct LineSource {
    int captionId;
    std::u16string value;
    int scorePart;
    UColor colour;
    int pitch;
    bool bTrophy;
    bool bStar;
    bool bOnBonusLevels;
    bool bTotal;
};

} // namespace

bool isLevelNumber(int32_t levelNumber) {
    return levelNumber >= 0 && levelNumber < ProfileData::NUMLEVELS;
}

int32_t recordLevelEnd(LevelStats& run, int32_t playFrames, bool bCheatsUsed, int32_t levelNumber,
                       ProfileData& profile, GameConfiguration& configuration) {
    // Scoring comes first because the merge and the high-score entry both take their values from
    // the run.
    run.computeScore();
    run.averageFps = GameController::computeAverageFps(playFrames, run.time);
    if (!isLevelNumber(levelNumber)) {
        return -1;
    }
    profile.levels[static_cast<size_t>(levelNumber)].mergeBest(run);
    return configuration.insertHighScore(run.points, levelNumber, static_cast<int32_t>(run.time),
                                         run.totalScore, !bCheatsUsed, profile.name.wide());
}

std::vector<StatsLineSpec> levelEndLines(const LevelStats& run, const LevelStats* best) {
    // Stands in when there is no best record; it has to outlive the reference bound to it below.
    const LevelStats none;
    const LevelStats& record = best ? *best : none;
    const std::u16string time =
        formatString(u"%s/%s", formatMinutesSeconds(run.time), formatMinutesSeconds(run.parTime));
    const LineSource sources[] = {
        {StringId::STATSPRESENTSREQUIRED, formatCount(run.presentsDelivered, run.presentsNeeded),
         run.presentsScore, 0xFFFF8000u, -2, record.bNewRecordPresents, run.bFullPresents, false, false},
        {StringId::STATSPRESENTSEXTRA, formatCount(run.extraPresentsDelivered, run.extraPresents),
         run.extraPresentsScore, 0xFFFF0000u, -1, record.bNewRecordExtraPresents, run.bFullExtraPresents,
         false, false},
        {StringId::STATSITEMS, formatCount(run.itemsCollected, run.items), run.itemsScore, 0xFFFF00FFu, 0,
         record.bNewRecordItems, run.bFullItems, true, false},
        {StringId::STATSSECRETS, formatCount(run.secretsFound, run.secrets), run.secretsScore, 0xFF0080FFu, 1,
         record.bNewRecordSecrets, run.bFullSecrets, false, false},
        {StringId::STATSDEATHS, formatString(u"%d", run.livesLost), run.livesScore, 0xFF00FFFFu, 2,
         record.bNewRecordLives, run.bFullLives, false, false},
        {StringId::STATSTIME, time, run.timeScore, 0xFF00FF00u, 3, record.bNewRecordTime, run.bFullTime, true,
         false},
        {StringId::STATSTOTAL, u"", run.totalScore, 0xFFFFFFFFu, 4, record.bNewRecordPoints, run.bPerfect,
         true, true},
    };
    std::vector<StatsLineSpec> lines;
    // y is where the next line goes and falls by LINE_STEP after each. An ordinary level runs from
    // 160 down to -15 for the time line.
    float y = run.bBonusLevel ? FIRST_BONUS_LINE_Y : FIRST_LINE_Y;
    double delay = 0;
    for (const LineSource& source : sources) {
        if (run.bBonusLevel && !source.bOnBonusLevels) {
            continue;
        }
        if (source.bTotal) {
            // Takes back the step already made, so the total lies TOTAL_LINE_STEP below the line
            // before it: -15 becomes -120 on an ordinary level, 65 becomes -40 on a bonus level.
            y += LINE_STEP - TOTAL_LINE_STEP;
        }
        const double duration = StatsLine::durationFor(source.bStar, source.bTrophy);
        // The star comes before the trophy here, the reverse of LineSource; both are bools, so a
        // swap would compile unnoticed.
        lines.push_back({source.captionId, source.value, source.scorePart, source.colour, source.pitch,
                         V3(0, y, 0), delay, duration, source.bStar, source.bTrophy, source.bTotal});
        y -= LINE_STEP;
        // Each line starts when the one before it is done; skipped lines add no wait.
        delay += duration;
    }
    return lines;
}

double delayAfterLines(const std::vector<StatsLineSpec>& lines) {
    return lines.empty() ? 0.0 : lines.back().delay + lines.back().duration;
}

LevelEndText levelEndHint(int32_t levelNumber, int inputMode, double afterLines) {
    // The text is looked up by a name built from the number: level 3 asks for HINTENDLEVEL3.
    const std::u16string name = formatString(u"HINTENDLEVEL%d", levelNumber);
    return {getLanguage()->getTextForInputMode(name, inputMode),
            V3(0, static_cast<float>(HINT_ABOVE_BOTTOM - RyxGraphics::FOV_HEIGHT / 2), 0),
            afterLines + HINT_DELAY};
}

LevelEndText levelEndPrompt(int fireCode, double afterLines) {
    return {continuePromptText(fireCode),
            V3(0, static_cast<float>(PROMPT_ABOVE_BOTTOM - RyxGraphics::FOV_HEIGHT / 2), 0),
            afterLines + PROMPT_DELAY};
}
