/*
 * Shows the score table of a finished run over the level. A call to build goes through a remote
 * call object, while local_build fetches the run's statistics from the game controller and hands
 * them to buildFrom. That method computes the scores, then lays out title, rows, ruler, total and
 * prompt from top to bottom, passing a running y from row to row.
 */
#include "level/ContextStatistics.h"

#include "app/Colours.h"
#include "app/Global.h"
#include "app/NumberFormat.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "language/CurrentLanguage.h"
#include "language/StringIds.h"
#include "level/ContinuePrompt.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "level/RpcContextStatisticsBuild.h"
#include "menus/MenuTextPanel.h"
#include "records/LevelStats.h"
#include "render/Skin.h"
#include "text/FontQuad.h"
#include "text/TextLabel.h"
#include "util/StringUtils.h"

namespace {

BasicLink* createContextStatistics() {
    return new ContextStatistics;
}

constexpr int STATISTICS_TITLE_FLAGS = 5;
constexpr int TEXT_FLAGS_LEFT = 3;
constexpr int TEXT_FLAGS_RIGHT = 9;
constexpr int STATISTICS_PROMPT_FLAGS = 0x24;
constexpr UColor PROMPT_COLOUR = COLOUR_PANEL_TEXT;

// Makes a label without shadow; the caller has to add it to the screen.
TextLabel* label(float x, float y, const std::u16string& text, FontQuad* font, UColor colour, int flags) {
    auto* item = new TextLabel(x, y, 0, text, font, colour);
    item->textFlags = flags;
    item->bShadow = false;
    return item;
}

} // namespace

RuntimeClass ContextStatistics::classRecord(0x02613351u, &Overlay::classRecord, createContextStatistics);

ContextStatistics::ContextStatistics() {
    // Both keys bound to alternative fire close the screen. They are copied here, so a later
    // change of the binding does not reach this object.
    const KeyBinding& altFire = global->configuration.keyBindings[GameConfiguration::ALTFIRE];
    closeKey1 = altFire.primary;
    closeKey2 = altFire.alternative;
    bCloseOnTouch = true;
}

void ContextStatistics::renderContents() {
    renderLevelBehind();
    ContextMenu::renderContents();
}

void ContextStatistics::build() {
    // No panel is made here; the layout is the work of local_build.
    RpcContextStatisticsBuild call(this);
    call.invoke();
}

void ContextStatistics::local_build() {
    buildFrom(requireGameController(u"ContextStatistics::local_build")->runStats);
}

void ContextStatistics::buildFrom(LevelStats& run) {
    // Has to come first, because the rows and the total below read the scores and the full-marks
    // flags. Children are added and none removed, so a second call on the same screen would add a
    // second set.
    run.computeScore();
    const int lineHeight = global->fontMedium->fontHeight;
    addChild(new MenuTextPanel(V3(), PANEL_WIDTH, PANEL_HEIGHT, false, u""));
    addChild(label(0, TITLE_Y, gameText(StringId::STATISTICS), global->fontLarge, COLOUR_WHITE,
                   STATISTICS_TITLE_FLAGS));
    // With a large font 40 high and a medium one 20 high, the first row lies 40 below the title
    // and the sixth, the time row, 140 below it.
    float y = TITLE_Y - static_cast<float>(global->fontLarge->fontHeight);
    y = addRow(y, StringId::STATSPRESENTSREQUIRED, formatCount(run.presentsDelivered, run.presentsNeeded),
               run.presentsScore, run.bFullPresents);
    y = addRow(y, StringId::STATSPRESENTSEXTRA, formatCount(run.extraPresentsDelivered, run.extraPresents),
               run.extraPresentsScore, run.bFullExtraPresents);
    y = addRow(y, StringId::STATSITEMS, formatCount(run.itemsCollected, run.items), run.itemsScore,
               run.bFullItems);
    y = addRow(y, StringId::STATSSECRETS, formatCount(run.secretsFound, run.secrets), run.secretsScore,
               run.bFullSecrets);
    // Deaths have no total to compare with, so the value is a bare count.
    y = addRow(y, StringId::STATSDEATHS, formatString(u"%d", run.livesLost), run.livesScore, run.bFullLives);
    // The returned y is dropped on purpose: y still names the time row, and the step to the ruler
    // is measured from there.
    addRow(y, StringId::STATSTIME,
           formatString(u"%s/%s", formatMinutesSeconds(run.time), formatMinutesSeconds(run.parTime)),
           run.timeScore, run.bFullTime);
    // One and a half lines down to the ruler, then half a line to the total. With a line height of
    // 20 that is 30 and 10; the halves are integer divisions, so 21 gives 31 and 10.
    y -= static_cast<float>(lineHeight + lineHeight / 2);
    auto* ruler = new Renderable;
    ruler->setSkin(FIND_RESOURCE(Skin, u"horizontalRuler:0"));
    ruler->setPosition(0, y, 0);
    ruler->setScale(RULER_SCALE_X, 1, 1);
    addChild(ruler);
    y -= static_cast<float>(lineHeight / 2);
    // The total takes the full-marks colour only at exactly PERFECT_SCORE, whatever the single
    // rows reached.
    const UColor totalColour = run.totalScore == LevelStats::PERFECT_SCORE ? FULL_MARKS_COLOUR : COLOUR_WHITE;
    addChild(
        label(LABEL_X, y, gameText(StringId::STATSTOTAL), global->fontMedium, totalColour, TEXT_FLAGS_LEFT));
    addChild(label(POINTS_X, y, formatPercentTenths(run.totalScore), global->fontMedium, totalColour,
                   TEXT_FLAGS_RIGHT));
    // The prompt names just the primary key, though the alternative one closes the screen too.
    const int altFire = global->configuration.keyBindings[GameConfiguration::ALTFIRE].primary;
    addChild(label(0, PROMPT_Y, continuePromptText(altFire), global->fontSmall, PROMPT_COLOUR,
                   STATISTICS_PROMPT_FLAGS));
}

float ContextStatistics::addRow(float y, int labelId, const std::u16string& value, int points, bool bFull) {
    // One flag colours all three labels of the row, so full marks stand out across its whole
    // width.
    const UColor colour = bFull ? FULL_MARKS_COLOUR : COLOUR_WHITE;
    addChild(label(LABEL_X, y, gameText(labelId), global->fontMedium, colour, TEXT_FLAGS_LEFT));
    addChild(label(VALUE_X, y, value, global->fontMedium, colour, TEXT_FLAGS_RIGHT));
    addChild(label(POINTS_X, y, formatPercentTenths(points), global->fontMedium, colour, TEXT_FLAGS_RIGHT));
    // Returns the y of the next row, one medium line further down, because y grows upwards.
    return y - static_cast<float>(global->fontMedium->fontHeight);
}
