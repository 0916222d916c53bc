/*
 * Plays the closing scene from a fixed timetable: fly-in, captions, departure and credits. Each
 * tick runs the schedule before the rig, so new targets take effect in the same frame. The caption
 * table is walked once per time window, with the scene's other events placed between the windows,
 * which keeps captions and events in time order even when several fall due in one frame.
 */
#include "level/ContextOutro.h"

#include "audio/Sound.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "language/CurrentLanguage.h"
#include "language/Language.h"
#include "language/StringIds.h"
#include "level/SpriteText.h"
#include "menus/ContextCredits.h"
#include "util/Random.h"

#include <array>

namespace {

// A caption of one or two lines; one line leaves the second line as it is.
struct OutroCaption {
    double at;
    int line1;
    int line2;
};

constexpr int NO_LINE = -1;
constexpr double TWO_LINE_SECONDS = 4.0;
constexpr double ONE_LINE_SECONDS = 3.0;

// A two-line caption runs 4 s and is followed by a gap of at least 5 s; a one-line caption runs 3
// s with a gap of at least 4 s. Keep such gaps when adding rows, since all rows share the same two
// sprites.
constexpr std::array<OutroCaption, 11> CAPTIONS{{
    {5.0, StringId::WIN11, StringId::WIN12},
    {10.0, StringId::WIN21, StringId::WIN22},
    {15.0, StringId::WIN31, StringId::WIN32},
    {25.0, StringId::WIN41, NO_LINE},
    {29.0, StringId::WIN51, NO_LINE},
    {33.0, StringId::WIN61, StringId::WIN62},
    {40.0, StringId::WIN71, StringId::WIN72},
    {47.0, StringId::WIN81, StringId::WIN82},
    {52.0, StringId::WIN91, StringId::WIN92},
    {60.0, StringId::WIN101, NO_LINE},
    {128.0, StringId::THEEND, NO_LINE},
}};

constexpr float LINE1_ABOVE_BOTTOM = 150.0f;
constexpr float LINE2_ABOVE_BOTTOM = 80.0f;
constexpr double CLOUDS_FROM = 1.0;
constexpr double OUTRO_FLY_IN_TIME = 9.0;
constexpr double HOHOHO_TIME = 20.0;
constexpr double FLY_OFF_TIME = 60.0;
constexpr float RIGHT_PAN = 1.0f;

} // namespace

ContextOutro::ContextOutro() {
    addBackAndSleigh(u"dawn:0");
    addRiders();
    captionLine1 = addCaption(LINE1_ABOVE_BOTTOM - viewHeight() / 2.0f);
    captionLine2 = addCaption(LINE2_ABOVE_BOTTOM - viewHeight() / 2.0f);
}

void ContextOutro::tickContents(double time, double dt) {
    runSchedule(time, dt);
    advanceRig(time, dt);
    // This scene has no turbulence, so the rocking is a constant 0.
    placeSleigh(time, 0.0f);
    Context::tickContents(time, dt);
}

void ContextOutro::runSchedule(double t, double dt) {
    if (t > CLOUDS_FROM && t < CREDITS_TIME) {
        cloudTimer += dt;
        if (cloudTimer >= cloudInterval) {
            cloudTimer = 0.0;
            addCloud(static_cast<float>(randomFraction()), DAWN_CLOUD_COLOUR);
        }
    }
    // The four windows meet at 20, 60 and 70 s and together cover 0 to 135 s. Their upper ends are
    // excluded, so the caption at 60 s belongs to the third window alone and comes after the
    // fly-off event.
    showCaptions(0.0, HOHOHO_TIME);
    if (isDue(OUTRO_FLY_IN_TIME)) {
        sleighPath.setTarget({0.0f, SLEIGH_Y, 0.0f});
        startPropellerSound();
    }
    if (isDue(HOHOHO_TIME)) {
        FIND_RESOURCE(Sound, u"santaHohoho")->play();
    }
    showCaptions(HOHOHO_TIME, FLY_OFF_TIME);
    if (isDue(FLY_OFF_TIME)) {
        sleighPath.setTarget(rightOffScreen());
        // Pan and volume slide over the same time, so the sound moves to the right as it dies
        // away.
        propellerSound.setPan(RIGHT_PAN, FLY_IN_SECONDS);
        propellerSound.setVolume(0.0f, FLY_IN_SECONDS);
    }
    showCaptions(FLY_OFF_TIME, CREDITS_TIME);
    if (isDue(CREDITS_TIME)) {
        auto* scroll = new ContextCredits;
        // The credits are built before they join the scene. They have 65 s, from 70 s to the end
        // at 135 s.
        scroll->buildCredits();
        addChild(scroll);
        credits = scroll;
    }
    showCaptions(CREDITS_TIME, END_TIME);
    if (t > END_TIME) {
        bFinished = true;
    }
}

void ContextOutro::showCaptions(double from, double until) {
    for (const OutroCaption& caption : CAPTIONS) {
        // The window test comes first, so isDue is asked only about rows of this window.
        if (caption.at < from || caption.at >= until || !isDue(caption.at)) {
            continue;
        }
        // The second sprite is left untouched here. At 25 s its last text, given 4 s at 15 s, has
        // already run out.
        if (caption.line2 == NO_LINE) {
            captionLine1->setText(gameText(caption.line1), ONE_LINE_SECONDS);
        } else {
            captionLine1->setText(gameText(caption.line1), TWO_LINE_SECONDS);
            captionLine2->setText(gameText(caption.line2), TWO_LINE_SECONDS);
        }
    }
}
