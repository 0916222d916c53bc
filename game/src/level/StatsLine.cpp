/*
 * Runs one statistics line through timed states, each but the last scheduling the next: the texts
 * appear after the constructor's delay, the points count up, badges show, and everything glides to
 * the target row. onStateChange does the entry work of a state, while tick repeats only the
 * counting and gliding steps, which work from timeInState rather than adding up dt. The labels and
 * badges are built up front and held back until their state adds them to the tree, so the sequence
 * has to run forward once.
 */
#include "level/StatsLine.h"

#include "app/Colours.h"
#include "app/Global.h"
#include "app/NumberFormat.h"
#include "audio/Sound.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "language/StringIds.h"
#include "render/GlintEffect.h"
#include "render/Renderable.h"
#include "render/Skin.h"
#include "text/TextLabel.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr int LEFT_RAISED = 0x12;
constexpr int RIGHT_RAISED = 0x18;
constexpr int CENTRED_RAISED = 0x14;
constexpr int STATS_GLINT_COUNT = 50;
constexpr float STATS_GLINT_MIN_SPEED = 100.0f;
constexpr float STATS_GLINT_MAX_SPEED = 200.0f;
constexpr double GLINT_LIFETIME = 1.0;
constexpr double CAPTION_FADE = 0.5;
constexpr double CAPTION_DURATION = 2.0;
constexpr float TEXT_END_SHRINK = 0.5f;

std::unique_ptr<TextLabel> lineText(float x, int flags, const std::u16string& text) {
    auto label =
        std::make_unique<TextLabel>(x, StatsLine::START_Y, 0.0f, text, global->fontLarge, COLOUR_WHITE);
    label->textFlags = flags;
    label->bShadow = false;
    label->fadeInTime = StatsLine::FADE_IN;
    return label;
}

std::unique_ptr<Renderable> badge(const char16_t* skinName, UColor colour) {
    auto sprite = std::make_unique<Renderable>();
    sprite->setSkin(FIND_RESOURCE(Skin, skinName));
    sprite->color = colour;
    sprite->update();
    return sprite;
}

// 1 - (1 - t)^2 over t clamped to [0, 1].
float easeOut(double t) {
    const float p = static_cast<float>(std::min(t, 1.0));
    return 1.0f - (1.0f - p) * (1.0f - p);
}

} // namespace

StatsLine::StatsLine(int scorePart, V3 target, UColor starColour, int counterPitch, bool bTrophy, bool bStar,
                     bool bTotal, const std::u16string& labelText, const std::u16string& valueText,
                     double delay)
    : duration(durationFor(bStar, bTrophy)), target(target), scorePart(scorePart), counterPitch(counterPitch),
      bTrophy(bTrophy), bStar(bStar), bTotal(bTotal) {
    pendingLabel = lineText(LABEL_X, LEFT_RAISED, labelText);
    pendingValue = lineText(VALUE_X, RIGHT_RAISED, valueText);
    pendingPoints = lineText(POINTS_X, RIGHT_RAISED, u"");
    // These plain pointers stay usable after the pending owners release their objects to the tree;
    // star and trophy stay null when not awarded, which glide() tests.
    label = pendingLabel.get();
    value = pendingValue.get();
    pointsText = pendingPoints.get();
    if (bStar) {
        pendingStar = badge(u"statsStar:0", starColour);
        star = pendingStar.get();
    }
    if (bTrophy) {
        pendingTrophy = badge(u"statsTrophy:0", COLOUR_WHITE);
        trophy = pendingTrophy.get();
    }
    setStateDelayed(STATE_SHOWN, delay);
}

StatsLine::~StatsLine() = default;

// The time from the texts appearing to the start of the glide: 0.5 s before counting and 0.5 s of
// counting, plus the 1.0 s badge hold. The starting delay and the glide itself are not included.
double StatsLine::durationFor(bool bStar, bool bTrophy) {
    return BASE_DURATION + (bStar || bTrophy ? BADGE_DURATION : 0.0);
}

std::u16string StatsLine::pointsTextFor(int n, bool bTotal) {
    if (n <= 0) {
        return u"";
    }
    const std::u16string percent = formatPercentTenths(n);
    return bTotal ? percent : formatString(u"+%s", percent);
}

void StatsLine::tick(double time, double dt) {
    RyxBase::tick(time, dt);
    if (state == STATE_COUNTING) {
        count();
    } else if (state == STATE_GLIDING) {
        glide();
    }
}

void StatsLine::onStateChange() {
    switch (state) {
    case STATE_SHOWN:
        showTexts();
        break;
    case STATE_COUNTING:
        // A line that earned nothing stays silent, yet still spends the counting time.
        if (scorePart > 0) {
            FIND_RESOURCE(Sound, u"statCounter")->playSemitones(counterPitch);
        }
        count();
        break;
    case STATE_BADGES:
        showBadges();
        break;
    case STATE_GLIDING:
        glide();
        break;
    default:
        break;
    }
}

void StatsLine::showTexts() {
    // release() gives the label up to the tree and leaves the pending pointer null, so entering
    // this state twice would add null children.
    addChild(pendingLabel.release());
    addChild(pendingValue.release());
    addChild(pendingPoints.release());
    setStateDelayed(STATE_COUNTING, COUNT_DELAY);
}

void StatsLine::count() {
    // Counting ends after 0.5 s and slows towards the end: for a scorePart of 200, 0.25 s gives p
    // = 0.5 and n = 150. At p = 1 the factor is exactly 1, so the last text shows the full score.
    const double p = std::min(2.0 * timeInState, 1.0);
    const auto n = static_cast<int>((1.0 - (1.0 - p) * (1.0 - p)) * scorePart);
    if (n > 0) {
        pointsText->text = pointsTextFor(n, bTotal);
    }
    if (p >= 1.0) {
        setStateDelayed(STATE_BADGES, 0);
    }
}

void StatsLine::showBadges() {
    // Two badges sit at -100 and 100, a single one at 0. glide() starts from the same places, and
    // the two must agree or the badges would jump.
    float x = bStar && bTrophy ? -BADGE_SPACING / 2 : 0.0f;
    if (bStar) {
        addChild(pendingStar.release());
        showBadge(star, x, star->color, StringId::PERFECT);
        x += BADGE_SPACING;
    }
    if (bTrophy) {
        addChild(pendingTrophy.release());
        showBadge(trophy, x, TROPHY_GLINT_COLOUR, StringId::NEWRECORD);
    }
    if (bStar || bTrophy) {
        FIND_RESOURCE(Sound, u"fireworkBang")->play();
        setStateDelayed(STATE_GLIDING, BADGE_HOLD);
    } else {
        setStateDelayed(STATE_GLIDING, 0);
    }
}

void StatsLine::showBadge(Renderable* sprite, float x, UColor glintColour, int captionId) {
    sprite->setPosition(x, BADGE_Y, 0.0f);
    // Glints are left out when detail is below 1; the badge and its caption still show.
    if (global->configuration.detail >= 1) {
        addChild(new GlintEffect(STATS_GLINT_COUNT, x, BADGE_Y, 0.0f, STATS_GLINT_MIN_SPEED,
                                 STATS_GLINT_MAX_SPEED, 0.0f, 2.0f * std::numbers::pi_v<float>, glintColour,
                                 1.0 / GLINT_LIFETIME));
    }
    auto* caption = new TextLabel(x, BADGE_Y, 0.0f, ryx->pLanguage->getText(captionId),
                                  global->fontSmallOutline, COLOUR_WHITE);
    caption->textFlags = CENTRED_RAISED;
    caption->bShadow = false;
    caption->fadeInTime = CAPTION_FADE;
    caption->fadeOutTime = CAPTION_FADE;
    caption->duration = CAPTION_DURATION;
    addChild(caption);
}

void StatsLine::glide() {
    const float e = easeOut(timeInState);
    const auto t = static_cast<float>(timeInState);
    const float from = static_cast<float>(startY);
    const V3 moves[3][2] = {{V3(LABEL_X, from, 0), target + V3(LABEL_ROW_X, 0, 0)},
                            {V3(VALUE_X, from, 0), target + V3(VALUE_ROW_X, 0, 0)},
                            {V3(POINTS_X, from, 0), target + V3(POINTS_ROW_X, 0, 0)}};
    TextLabel* texts[3] = {label, value, pointsText};
    for (int i = 0; i < 3; ++i) {
        const V3 at = V3::interpolate(moves[i][0], moves[i][1], t, EASING_OUT);
        texts[i]->position = at;
        // At 0.5 s easeOut gives 0.75, so the texts are at scale 0.625 on their way to 0.5; a
        // total line keeps its full size.
        const float s = bTotal ? 1.0f : 1.0f - TEXT_END_SHRINK * e;
        texts[i]->scale = V3(s, s, 1.0f);
        texts[i]->update();
    }
    if (star) {
        glideBadge(star, V3(bTrophy ? -BADGE_SPACING / 2 : 0.0f, BADGE_Y, 0), target + V3(STAR_ROW_X, 0, 0),
                   u"statsStar:%d");
    }
    if (trophy) {
        const float rowX = bTotal ? TOTAL_TROPHY_ROW_X : TROPHY_ROW_X;
        glideBadge(trophy, V3(bStar ? BADGE_SPACING / 2 : 0.0f, BADGE_Y, 0), target + V3(rowX, 0, 0),
                   u"statsTrophy:%d");
    }
}

// For the first second the large image shrinks, reaching 0.4375 at 0.5 s on its way to 0.25 in an
// ordinary row. After that a small image takes over at scale 1, frame 2 for ordinary rows and
// frame 1 for the total.
void StatsLine::glideBadge(Renderable* sprite, V3 from, V3 to, const char16_t* image) {
    const auto t = static_cast<float>(timeInState);
    sprite->position = V3::interpolate(from, to, t, EASING_OUT);
    if (timeInState < 1.0) {
        const float endScale = bTotal ? TOTAL_BADGE_END_SCALE : BADGE_END_SCALE;
        const float s = 1.0f + (endScale - 1.0f) * easeOut(timeInState);
        sprite->scale = V3(s, s, 1.0f);
    } else {
        const int frame = bTotal ? TOTAL_SMALL_BADGE_FRAME : SMALL_BADGE_FRAME;
        sprite->setSkin(FIND_RESOURCE(Skin, formatString(image, frame)));
        sprite->scale = V3(1.0f, 1.0f, 1.0f);
    }
    sprite->update();
}
