/*
 * Shows a level's statistics in a bubble beside its map marker. show() drives everything: it drops
 * the old rows, sizes and places the frame, adds label, value and icon children row by row, then
 * centres them. That order matters, because centring reads the scale set during placement and the
 * positions of the finished rows. The rows are a snapshot of the current profile, so changed
 * statistics appear only after another show(), whereas the debug lines read the profile on each
 * draw.
 */
#include "level/ValleyBubble.h"

#include "app/Global.h"
#include "app/NumberFormat.h"
#include "core/Context.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "language/CurrentLanguage.h"
#include "language/Language.h"
#include "language/StringIds.h"
#include "level/CurrentProfile.h"
#include "level/SpeechBubbleFrame.h"
#include "level/WorldMapMarker.h"
#include "render/NineSliceFrame.h"
#include "text/FontQuad.h"
#include "text/TextLabel.h"
#include "util/StringUtils.h"

#include <algorithm>

namespace {

constexpr int FRAME_STYLE = 2;
constexpr const char16_t* FULL_MARKS_SKIN = u"valleyIcons:2";
constexpr const char16_t* RECORD_SKIN = u"valleyIcons:3";
// Starting bound for the search in centrePanel; it must lie beyond the coordinates a row can have,
// or the extremes come out wrong.
constexpr float NO_MINIMUM = 99999.0f;
// The three distances from the right edge are in line heights, so the columns follow the font
// size.
constexpr float FULL_MARKS_FROM_RIGHT = 1.5f;
constexpr float RECORD_FROM_RIGHT = 0.5f;
constexpr float VALUE_FROM_RIGHT = 2.0f;

// Falls back to a default V3 when there is no context or camera, so the bubble can still be
// placed.
V3 cameraEye() {
    const Context* context = ryx->pCurrentContext;
    return context && context->pCamera ? context->pCamera->eye : V3();
}

float sign(bool bNegative) {
    return bNegative ? -1.0f : 1.0f;
}

// Cuts towards zero rather than rounding down: 12.7 becomes 12 and -12.7 becomes -12.
float wholePart(float v) {
    return static_cast<float>(static_cast<int>(v));
}

} // namespace

ValleyBubble::ValleyBubble() {
    // The frame doubles as this object's skin, so the size and anchor that show() sets on it
    // change what is drawn.
    frame = SpeechBubbleFrame::create(FRAME_STYLE);
    bOwnsSkin = true;
    setSkin(frame);
}

// k counts from 1. The time row is the default case, so 7 and any number outside 1 to 6 give it. A
// row is dimmed when the level has nothing to count, such as no secrets, and the deaths row is
// dimmed on bonus levels. The colour belongs to the full-marks icon alone; addRow draws the record
// icon in white.
ValleyBubble::Row ValleyBubble::row(int k, const LevelStats& r) {
    switch (k) {
    case 1:
        return {gameText(StringId::STATSSCORE),
                formatThousands(r.points),
                false,
                r.bPerfect,
                0xFFFFFFFFu,
                r.bNewRecordPoints};
    case 2:
        return {gameText(StringId::STATSPRESENTSREQUIRED),
                formatCount(r.presentsDelivered, r.presentsNeeded),
                r.presentsNeeded <= 0,
                r.bFullPresents,
                0xFFFF8000u,
                r.bNewRecordPresents};
    case 3:
        return {gameText(StringId::STATSPRESENTSEXTRA),
                formatCount(r.extraPresentsDelivered, r.extraPresents),
                r.extraPresents <= 0,
                r.bFullExtraPresents,
                0xFFFF0000u,
                r.bNewRecordExtraPresents};
    case 4:
        return {gameText(StringId::STATSITEMS),
                formatCount(r.itemsCollected, r.items),
                r.items <= 0,
                r.bFullItems,
                0xFFFF00FFu,
                r.bNewRecordItems};
    case 5:
        return {gameText(StringId::STATSSECRETS),
                formatCount(r.secretsFound, r.secrets),
                r.secrets <= 0,
                r.bFullSecrets,
                0xFF0080FFu,
                r.bNewRecordSecrets};
    case 6:
        return {gameText(StringId::STATSDEATHS),
                formatString(u"%d", r.livesLost),
                r.bBonusLevel,
                r.bFullLives,
                0xFF00FFFFu,
                r.bNewRecordLives};
    default:
        return {gameText(StringId::STATSTIME),
                formatString(u"%s/%s", formatMinutesSeconds(r.time), formatMinutesSeconds(r.parTime)),
                false,
                r.bFullTime,
                0xFF00FF00u,
                r.bNewRecordTime};
    }
}

// The marker must not be null: its position and level are read here and in addRow. The pointer is
// kept for drawDebugLines, so the marker has to outlive its use there.
void ValleyBubble::show(WorldMapMarker* shown) {
    marker = shown;
    clearPanel();
    const float lineHeight = static_cast<float>(global->fontSmall->fontHeight);
    frame->setSize(WIDTH, ROW_COUNT * lineHeight + EXTRA_HEIGHT);
    frame->setAnchor(ANCHOR_BOTTOM_LEFT);
    placeFrame(marker->position);
    for (int k = 1; k <= ROW_COUNT; ++k) {
        addRow(k, lineHeight);
    }
    centrePanel();
}

void ValleyBubble::clearPanel() {
    // Ends only because destroy() takes the child out of this list. The list must be empty before
    // new rows are added, as centrePanel measures and moves every child.
    while (lastChild) {
        static_cast<RyxBase*>(lastChild)->destroy();
    }
}

// Mirrors the frame so that it extends towards the camera. With the eye at x 0 and a marker at x
// 100, sx is -1: the corner goes to 118 and the 250 wide frame runs left to -132. A marker at -100
// gives sx 1, a corner at -118 and a frame running right to 132. The vertical axis works alike
// with its own offset, and a marker level with the eye counts as not mirrored.
void ValleyBubble::placeFrame(const V3& at) {
    const V3 eye = cameraEye();
    const float sx = sign(at.x > eye.x);
    const float sy = sign(at.y > eye.y);
    setPosition(wholePart(at.x - MARKER_OFFSET_X * sx), wholePart(at.y + MARKER_OFFSET_Y * sy), at.z);
    setScale(sx, sy, 1.0f);
    update();
}

void ValleyBubble::addRow(int k, float lineHeight) {
    // The marker's level is used as an index without a range check, so it must exist in the
    // profile.
    const Row shown = row(k, currentProfile().levels[static_cast<size_t>(marker->level)]);
    // These are provisional coordinates that centrePanel shifts later. With a line height of 20
    // the rows lie at y -20 to -140, the values at x 60, the full-marks icons at 70 and the record
    // icons at 90.
    const float y = -static_cast<float>(k) * lineHeight;
    const uint32_t colour = shown.bDimmed ? DIMMED_COLOUR : TEXT_COLOUR;
    auto* label = new TextLabel(LABEL_X, y, 0.0f, shown.label, global->fontSmall, colour);
    label->bShadow = false;
    label->textFlags = LABEL_TEXT_FLAGS;
    addChild(label);
    auto* value = new TextLabel(VALUE_RIGHT - VALUE_FROM_RIGHT * lineHeight, y, 0.0f, shown.value,
                                global->fontSmall, colour);
    value->bShadow = false;
    value->textFlags = VALUE_TEXT_FLAGS;
    addChild(value);
    const auto addIcon = [&](const char16_t* skin, float x, uint32_t iconColour) {
        auto* icon = new Renderable;
        icon->setSkin(FIND_RESOURCE(Skin, skin));
        icon->scaleMode = SCALE_PIXEL_EXACT;
        icon->color = iconColour;
        icon->setPosition(x, y, 0.0f);
        addChild(icon);
    };
    if (shown.bFull) {
        addIcon(FULL_MARKS_SKIN, VALUE_RIGHT - FULL_MARKS_FROM_RIGHT * lineHeight, shown.iconColour);
    }
    if (shown.bRecord) {
        addIcon(RECORD_SKIN, VALUE_RIGHT - RECORD_FROM_RIGHT * lineHeight, 0xFFFFFFFFu);
    }
}

// Moves the rows so that their middle sits in the frame's centre, shifted towards the tail.
void ValleyBubble::centrePanel() {
    V3 lowest(NO_MINIMUM, NO_MINIMUM, 0.0f);
    V3 highest(-NO_MINIMUM, -NO_MINIMUM, 0.0f);
    for (auto* link = firstChild; link; link = link->next) {
        const V3& at = static_cast<Renderable*>(link)->position;
        lowest = V3(std::min(lowest.x, at.x), std::min(lowest.y, at.y), 0.0f);
        highest = V3(std::max(highest.x, at.x), std::max(highest.y, at.y), 0.0f);
    }
    const V3 centre = boundsCentre;
    // With a line height of 20 and no icons, x spans -100 to 60, so the rows move by centre.x +
    // 20. A record icon widens the span to 90 and makes that centre.x + 5. The y shift takes its
    // sign from the mirroring, since scale.y is 1 or -1.
    const V3 offset(wholePart(centre.x - (lowest.x + highest.x) / 2.0f),
                    wholePart(centre.y - (lowest.y + highest.y) / 2.0f + CENTRE_SHIFT_Y * scale.y), centre.z);
    for (auto* link = firstChild; link; link = link->next) {
        auto* child = static_cast<Renderable*>(link);
        child->setPosition(child->position.x + offset.x, child->position.y + offset.y,
                           child->position.z + offset.z);
        // The position has changed since the child was built, so its derived state must be
        // refreshed.
        child->update();
    }
}

void ValleyBubble::render() {
    if (bHidden) {
        return;
    }
    Renderable::render();
    RyxBase::render();
    if (!ryx->bDebugLocked) {
        drawDebugLines();
    }
}

void ValleyBubble::drawDebugLines() {
    // Level 0 stands in until show() has supplied a marker.
    const LevelStats& record = currentProfile().levels[static_cast<size_t>(marker ? marker->level : 0)];
    const std::u16string lines[] = {
        formatString(u"sum_timesPlayed=%d", record.plays),
        formatString(u"sum_totalPlayingTime=%s", formatMinutesSeconds(record.totalTime)),
        formatString(u"sum_totalDeaths=%d", record.totalLivesLost),
        formatString(u"sum_totalSpoils=%d", record.totalPresentsRuined),
    };
    float y = position.y;
    for (const std::u16string& line : lines) {
        y -= DEBUG_LINE_STEP;
        global->fontTiny->drawText(position.x, y, position.z, 0xFFFFFFFFu, DEBUG_TEXT_FLAGS, line);
    }
}
