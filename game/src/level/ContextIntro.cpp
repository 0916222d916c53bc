/*
 * Plays a timed story scene in which a sleigh flies in, shakes in turbulence and loses its sack.
 * Each tick first runs the schedule, which mostly sets targets on interpolated values and paths,
 * then advances those values and places the sleigh and the sack from them. Until the fall the sack
 * takes the sleigh's matrix; from then on it follows a path and spin of its own. Past the end time
 * the scene marks itself finished.
 */
#include "level/ContextIntro.h"

#include "audio/Sound.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "language/Language.h"
#include "language/StringIds.h"
#include "level/SantaFigure.h"
#include "level/SpriteText.h"
#include "menus/RadialFader.h"
#include "render/Skin.h"
#include "util/MathUtils.h"
#include "util/Random.h"

#include <cmath>

namespace {

constexpr float CAPTION_ABOVE_BOTTOM = 100.0f;
constexpr double CALM_CLOUDS_FROM = 1.0;
constexpr double CALM_CLOUDS_UNTIL = 4.0;
constexpr double INTRO_FLY_IN_TIME = 3.0;
constexpr double SACK_SLIDE_TIME = 21.0;
constexpr double TURBULENCE_FROM = 20.0;
constexpr double TURBULENCE_UNTIL = 30.0;
constexpr double TURBULENCE_TIMER_RESET = 0.5;
constexpr float ROCK_PER_DRAW = 0.1f;
constexpr float FREQUENCY_DROP_PER_DRAW = 0.75f;
constexpr double FREQUENCY_SLIDE_SECONDS = 0.5;
constexpr float NORMAL_FREQUENCY = 1.0f;
constexpr double LOOK_BACK_TIME = 32.0;
constexpr double GASP_TIME = 32.3;
constexpr double GASP_END_TIME = 37.0;
constexpr double FADE_TIME = 50.0;
constexpr double FADE_SECONDS = 1.0;
constexpr float ROCK_RATE = 16.0f;
constexpr float SACK_TURNS = 2.0f;
constexpr float FALL_BELOW_BOTTOM = 200.0f;
constexpr int32_t FACING_LEFT = -1;
const V3 SACK_SEAT{-90.0f, 175.0f, 0.0f};
const V3 SACK_BACK{-130.0f, 175.0f, 0.0f};

// Current, start and target at once.
void placeAt(InterpolatedVector& value, V3 point) {
    // With start and target equal there is no distance to cover, so the value rests at the point
    // until setTarget gives it a new goal.
    value.current = point;
    value.start = point;
    value.target = point;
    value.progress = 0.0f;
}

void playIntroSound(const char16_t* name) {
    FIND_RESOURCE(Sound, name)->play();
}

} // namespace

ContextIntro::ContextIntro() {
    addBackAndSleigh(u"sky:0");
    sack = new Renderable;
    sack->setSkin(FIND_RESOURCE(Skin, u"sack:0"));
    addChild(sack);
    placeAt(sackSlide, sleighAnchor() + SACK_SEAT);
    addRiders();
    caption = addCaption(CAPTION_ABOVE_BOTTOM - viewHeight() / 2.0f);
}

void ContextIntro::tickContents(double time, double dt) {
    // The schedule goes first so that targets set in this frame already count when the values
    // advance. moveSack reads sleigh->xform, so it comes after placeSleigh.
    runSchedule(time, dt);
    advanceRig(time, dt);
    rockAmplitude.tick(time, dt);
    // One swing of cos(16t) takes 2 pi / 16, about 0.39 s. The amplitude is ticked just before,
    // and at 0 it cancels the rocking.
    placeSleigh(time, static_cast<float>(std::cos(ROCK_RATE * time)) * rockAmplitude.current);
    moveSack(time, dt);
    Context::tickContents(time, dt);
}

void ContextIntro::runSchedule(double t, double dt) {
    showCaption(2.0, StringId::INTRO11);
    // This window and the turbulence one test t itself and act in each frame inside them. They do
    // not overlap, so both can count on the same cloudTimer.
    if (t > CALM_CLOUDS_FROM && t < CALM_CLOUDS_UNTIL) {
        addCalmCloud(dt);
    }
    if (isDue(INTRO_FLY_IN_TIME)) {
        sleighPath.setTarget({0.0f, SLEIGH_Y, 0.0f});
        startPropellerSound();
    }
    showCaption(6.0, StringId::INTRO12);
    showCaption(15.0, StringId::INTRO13);
    showCaption(19.0, StringId::INTRO14);
    if (isDue(SACK_SLIDE_TIME)) {
        sackSlide.setTarget(sleighAnchor() + SACK_BACK);
    }
    if (t > TURBULENCE_FROM && t < TURBULENCE_UNTIL) {
        shake(dt);
    }
    if (isDue(SACK_FALL_TIME)) {
        dropSack();
    }
    if (isDue(LOOK_BACK_TIME)) {
        santa->facing = FACING_LEFT;
    }
    if (isDue(GASP_TIME)) {
        santa->startGasp();
        playIntroSound(u"santaGasp");
    }
    showCaption(33.0, StringId::INTRO21);
    if (isDue(GASP_END_TIME)) {
        santa->endGasp();
    }
    showCaption(37.0, StringId::INTRO22);
    showCaption(41.0, StringId::INTRO23);
    showCaption(46.0, StringId::INTRO24);
    if (isDue(FADE_TIME)) {
        if (RadialFader* iris = fader()) {
            iris->target = 1.0f;
        }
        propellerSound.setVolume(0.0f, FADE_SECONDS);
    }
    if (t > END_TIME) {
        bFinished = true;
    }
}

void ContextIntro::showCaption(double at, int id) {
    // A caption is given 3 s and the scheduled times lie at least 4 s apart, so one sprite can
    // serve them all in turn.
    if (isDue(at)) {
        caption->setText(ryx->pLanguage->getText(id), CAPTION_SECONDS);
    }
}

void ContextIntro::addCalmCloud(double dt) {
    cloudTimer += dt;
    if (cloudTimer >= cloudInterval) {
        cloudTimer = 0.0;
        addCloud(static_cast<float>(randomFraction()), PLAIN_CLOUD_COLOUR);
    }
}

void ContextIntro::shake(double dt) {
    cloudTimer += dt;
    if (cloudTimer < cloudInterval) {
        return;
    }
    // Restarting from 0.5 instead of 0 brings the next jolt half a second sooner than a full
    // cloudInterval.
    cloudTimer = TURBULENCE_TIMER_RESET;
    const auto u1 = static_cast<float>(randomFraction());
    // The same draw sets the rocking and the propeller's frequency, so a harder jolt goes with a
    // deeper sound. A draw of 0.8 gives an amplitude of 0.08 and a frequency of 1 - 0.75 * 0.8 =
    // 0.4.
    rockAmplitude.setTarget(u1 * ROCK_PER_DRAW);
    propellerSound.setFrequency(NORMAL_FREQUENCY - FREQUENCY_DROP_PER_DRAW * u1, FREQUENCY_SLIDE_SECONDS);
    addCloud(static_cast<float>(randomFraction()), PLAIN_CLOUD_COLOUR);
}

void ContextIntro::dropSack() {
    // Jolts stop at 30 s but their last targets stay in force, so the frequency and the rocking
    // are brought back to normal here, at 31 s.
    propellerSound.setFrequency(NORMAL_FREQUENCY, FREQUENCY_SLIDE_SECONDS);
    rockAmplitude.setTarget(0.0f);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Until now moveSack copied the sleigh's matrix into the sack in each frame. Identity releases
    // it, so the start point of the fall has to include the sleigh's anchor itself.
    sack->setMatrixB(&identity);
    placeAt(sackFall, sack->boundsCentre + sleighAnchor());
    // The goal is the left edge, 200 below the bottom: (-400, -500) in a view of 800 by 600.
    sackFall.setTarget({-viewWidth() / 2.0f, -FALL_BELOW_BOTTOM - viewHeight() / 2.0f, 0.0f});
    sackSpin.setTarget(SACK_TURNS * kTwoPi);
    playIntroSound(u"sackFall");
}

void ContextIntro::moveSack(double t, double dt) {
    // The switch goes by time, not by a flag, so dropSack must have prepared sackFall by the time
    // the second branch runs. The schedule comes earlier in the same tick.
    if (t < SACK_FALL_TIME) {
        sackSlide.tick(t, dt);
        sack->position = sackSlide.current;
        sack->setMatrixB(&sleigh->xform);
        return;
    }
    sackFall.tick(t, dt);
    sackSpin.tick(t, dt);
    sack->position = sackFall.current;
    sack->rotation.z = sackSpin.current;
    sack->update();
}
