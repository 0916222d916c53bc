/*
 * Builds and moves the sleigh rig for the scenes that derive from it. A scene calls
 * addBackAndSleigh before addRiders, which reads the sleigh's skin, and both before adding clouds
 * or placing the sleigh, since those use the created objects without a check. In each frame
 * advanceRig moves the path and Santa, then placeSleigh turns the path's position into transforms
 * that the attached parts share.
 */
#include "level/ContextCutScene.h"

#include "actors/Propeller.h"
#include "app/ContextManager.h"
#include "app/Global.h"
#include "audio/Sound.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/Cloud.h"
#include "level/SantaFigure.h"
#include "level/SpriteText.h"
#include "menus/RadialFader.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"

#include <cmath>

namespace {

constexpr float FULL_VOLUME = 1.0f;
constexpr float LEFT_PAN = -1.0f;
constexpr float CENTRE_PAN = 0.0f;
constexpr float FULL_SPIN = 1.0f;

} // namespace

ContextCutScene::ContextCutScene() : propellerSound(FIND_RESOURCE(Sound, u"propellerLoop")) {
    bDeleteWhenFinished = true;
    bFinishOnAnyInput = true;
    bShowPointer = false;
    // All three points coincide, so the sleigh waits off screen until a scene gives the path
    // another target.
    const V3 start = leftOffScreen();
    sleighPath.current = start;
    sleighPath.start = start;
    sleighPath.target = start;
}

// Stops the loop here as well as in onDeactivate, so it cannot outlast a scene that is destroyed
// without being deactivated.
ContextCutScene::~ContextCutScene() {
    stopPropellerSound();
}

// Null without the game's context manager, so callers must test the result.
RadialFader* ContextCutScene::fader() {
    return global && global->contextManager ? global->contextManager->pRadialFader : nullptr;
}

void ContextCutScene::onActivate(bool) {
    if (RadialFader* iris = fader()) {
        // Value and target are set together, which leaves the iris no way to travel until
        // something else changes the target.
        iris->value = 1.0f;
        iris->target = 1.0f;
    }
}

void ContextCutScene::onDeactivate(bool) {
    stopPropellerSound();
}

void ContextCutScene::stopPropellerSound() {
    propellerSound.stop();
}

float ContextCutScene::viewWidth() {
    return static_cast<float>(ryx->pRyxGraphics ? ryx->pRyxGraphics->fovWidth : RyxGraphics::FOV_WIDTH);
}

float ContextCutScene::viewHeight() {
    return static_cast<float>(ryx->pRyxGraphics ? ryx->pRyxGraphics->fovHeight : RyxGraphics::FOV_HEIGHT);
}

V3 ContextCutScene::leftOffScreen() {
    return {-viewWidth() / 2.0f - OFF_SCREEN_MARGIN, SLEIGH_Y, 0.0f};
}

V3 ContextCutScene::rightOffScreen() {
    return {viewWidth() / 2.0f + OFF_SCREEN_MARGIN, SLEIGH_Y, 0.0f};
}

void ContextCutScene::addBackAndSleigh(const std::u16string& backgroundSkin) {
    background = new Renderable;
    background->setSkin(FIND_RESOURCE(Skin, backgroundSkin));
    background->update();
    addChild(background);
    backClouds = new RyxBase;
    addChild(backClouds);
    sleigh = new Renderable;
    sleigh->setSkin(FIND_RESOURCE(Skin, u"sleigh:0"));
    sleigh->position = {0.0f, SLEIGH_Y, 0.0f};
    sleigh->update();
    addChild(sleigh);
}

void ContextCutScene::addRiders() {
    // The front and the propeller are placed relative to the sleigh's transform, not the view, so
    // they start from its skin's anchor; placeSleigh supplies the transform itself.
    const V3 anchor = sleighAnchor();
    santa = new SantaFigure;
    addChild(santa);
    sleighFront = new Renderable;
    sleighFront->setSkin(FIND_RESOURCE(Skin, u"sleigh:1"));
    sleighFront->position = anchor;
    sleighFront->update();
    addChild(sleighFront);
    propeller = new Propeller;
    propeller->rotation.z = PROPELLER_ROTATION;
    propeller->spinSpeed.setTarget(FULL_SPIN);
    propeller->position = anchor + V3(PROPELLER_X, PROPELLER_Y, 0.0f);
    propeller->update();
    addChild(propeller);
    santa->physPoint.position = {SEAT_X, SEAT_Y, 0.0f};
    // The old position is set to match, so the point starts without any displacement between the
    // two.
    santa->physPoint.oldPosition = santa->physPoint.position;
    frontClouds = new RyxBase;
    addChild(frontClouds);
}

SpriteText* ContextCutScene::addCaption(float y) {
    auto* caption = new SpriteText(global ? global->fontLarge : nullptr, 0.0f, y, 0.0f);
    // The scene keeps the returned pointer, so the caption must outlive the times when it has no
    // text.
    caption->bDeleteWhenEmpty = false;
    addChild(caption);
    return caption;
}

V3 ContextCutScene::sleighAnchor() const {
    return sleigh && sleigh->pSkin ? sleigh->pSkin->anchor : V3();
}

// Needs frameTime to be the amount the clock advanced in this frame. For an event at 10.0 and
// frames of 0.03, the frame at 10.02 covers it since 9.99 is still before it; the next, at 10.05,
// does not, so the event fires once.
bool ContextCutScene::isDue(double at) const {
    return time >= at && time - frameTime < at;
}

void ContextCutScene::addCloud(float u, UColor colour) {
    auto* cloud = new Cloud(u);
    cloud->color = colour;
    (u < CLOUD_FRONT_FROM ? backClouds : frontClouds)->addChild(cloud);
    ++cloudsCreated;
}

void ContextCutScene::startPropellerSound() {
    // Each pair first sets the start value with no delay, then heads for the end value over the
    // flight; the reverse order would undo the fade. Playing comes last so that the loop begins
    // silent.
    propellerSound.setPan(LEFT_PAN, 0.0);
    propellerSound.setPan(CENTRE_PAN, FLY_IN_SECONDS);
    propellerSound.setVolume(0.0f, 0.0);
    propellerSound.setVolume(FULL_VOLUME, FLY_IN_SECONDS);
    propellerSound.play();
}

void ContextCutScene::advanceRig(double t, double dt) {
    sleighPath.tick(t, dt);
    santa->pose(t, dt);
}

void ContextCutScene::placeSleigh(double t, float rotation) {
    // Swings between +5 and -5 units, once in about 1.57 time units (2 pi / 4). The bob is added
    // to a copy of the path's position, so it never builds up in the path.
    const auto bob = static_cast<float>(BOB_HEIGHT * std::cos(BOB_RATE * t));
    sleigh->position = sleighPath.current + V3(0.0f, bob, 0.0f);
    sleigh->rotation.z = rotation;
    // The update has to come before the transform is handed on, so that the attached parts follow
    // this frame's position and rotation.
    sleigh->update();
    sleighFront->setMatrixB(&sleigh->xform);
    propeller->setMatrixB(&sleigh->xform);
    santa->setMatrixB(&sleigh->xform);
}
