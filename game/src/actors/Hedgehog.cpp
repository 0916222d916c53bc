/*
 * Walks a hedgehog along its path with legs drawn as separate parts, striking Santa and ruining
 * presents on touch. One walkPhase drives both the rocking of the body and the swing of the legs.
 * The legs are posed relative to the body in tick but take on its transform only when drawn:
 * poseLegs and update raise bLegsStale, and placeLegs clears it.
 */
#include "actors/Hedgehog.h"

#include "actors/AnimationFrames.h"
#include "actors/CreatureContact.h"
#include "actors/Present.h"
#include "actors/Santa.h"
#include "audio/Sound.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "object/ChildIterator.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "util/MathUtils.h"
#include "util/Random.h"
#include "world/BezierPath.h"

#include <cmath>

namespace {
BasicLink* createHedgehog() {
    return new Hedgehog;
}

constexpr float LEG_SWING = 0.39269908f;
constexpr float FAR_LEG_PHASE = 0.78539819f;
constexpr float LEG_D_TILT = 0.78539819f;

// A leg's place and angle: x = sx cos + dx, y = sy sin + dy, angle = base + swing cos.
struct LegMotion {
    float sx;
    float dx;
    float sy;
    float dy;
    float base;
    float swing;
    bool bFar;
};

// Negative sx, sy and swing put a leg half a cycle apart from one with positive values, so the two
// of a pair step in turn.
constexpr LegMotion LEG_MOTIONS[Hedgehog::LEG_COUNT] = {
    {3.0f, 4.0f, 2.0f, -25.0f, 0.0f, LEG_SWING, false},
    {-3.0f, -18.0f, -2.0f, -23.0f, 0.0f, -LEG_SWING, false},
    {3.0f, 18.0f, 2.0f, -25.0f, 0.0f, LEG_SWING, true},
    {-3.0f, -4.0f, -2.0f, -23.0f, LEG_D_TILT, -LEG_SWING, true},
};
} // namespace

RuntimeClass Hedgehog::classRecord(0xc202bd9bu, &PathFollower::classRecord, createHedgehog);

Hedgehog::Hedgehog() : image(findImage(u"hedgy")) {
    setSkin(frameOf(*image, BODY_FRAME));
    collisionSensitivity = COLLISION_SENSITIVITY;
    pAmbientSound = FIND_RESOURCE(Sound, u"hedgehogSqueak");
    maxAmbientRadius = SQUEAK_RADIUS;
    for (size_t i = 0; i < legs.size(); ++i) {
        Renderable& leg = legs[i];
        leg.setSkin(frameOf(*image, LEG_FRAME));
        if (LEG_MOTIONS[i].bFar) {
            leg.scale = {FAR_LEG_SCALE, FAR_LEG_SCALE, FAR_LEG_SCALE};
            leg.color = FAR_LEG_TINT;
        }
    }
}

void Hedgehog::tick(double time, double dt) {
    PathFollower::tick(time, dt);
    if (isEditMode()) {
        return;
    }
    touchHeroAndPresents();
    walk(time, dt);
}

void Hedgehog::touchHeroAndPresents() {
    GameController* GC = requireGameController(u"Hedgehog::tick");
    Renderable* hero = GC->findHero();
    // The class check is what makes the static_cast below valid.
    if (hero && hero->getClass()->isKindOf(&Santa::classRecord) && collide(hero)) {
        strikeHero(*static_cast<Santa*>(hero), *this);
    }
    if (!GC->presentList) {
        return;
    }
    for (ChildIterator it(GC->presentList, 0); !it.bDone; it.next()) {
        auto* present = dynamic_cast<Present*>(static_cast<RyxBase*>(it.current));
        if (present && present->state == Present::STATE_IN_PLAY && collide(present)) {
            ruinPresent(*present);
        }
    }
}

void Hedgehog::walk(double time, double dt) {
    const float xScale = facing();
    // Without a path to follow it walks on the spot where the level put it.
    const BezierPath* path = bOnPath ? followedPath() : nullptr;
    // A path of length 600 at shuttle speed 0.1 is 60 units a second; dividing by STEP_LENGTH
    // keeps the steps in pace with the ground. With no path the rate is 0 and the phase stays put.
    const float stepsPerSecond = path ? path->totalLength * shuttle.speed / STEP_LENGTH : 0.0f;
    walkPhase = advancePhase(walkPhase, static_cast<float>(dt) * stepsPerSecond);
    const float rock = std::cos(kTwoPi * walkPhase) * ROCK_ANGLE;
    blink(time);
    if (path) {
        // Shifts the body off the path by BODY_HEIGHT along its normal: straight up at pathAngle
        // 0, to the left at pi/2.
        position =
            pathPosition + V3(-BODY_HEIGHT * std::sin(pathAngle), BODY_HEIGHT * std::cos(pathAngle), 0.0f);
    }
    rotation = {0.0f, 0.0f, pathAngle + rock};
    scale = {xScale, 1.0f, 1.0f};
    // The legs' new pose reaches their transforms when they are next placed.
    if (bVisible) {
        poseLegs();
    }
    update();
}

void Hedgehog::blink(double time) {
    // The blink fills the last BLINK_TIME before nextBlinkTime. The next one is then set
    // BLINK_TIME plus a random wait ahead, and the body frame shows during that wait.
    setSkin(frameOf(*image, nextBlinkTime - time < BLINK_TIME ? BLINK_FRAME : BODY_FRAME));
    if (time > nextBlinkTime) {
        nextBlinkTime = time + BLINK_TIME + BLINK_INTERVAL_SPREAD * randomFraction();
    }
}

void Hedgehog::poseLegs() {
    // The minus sign makes the legs move backward while low: the first runs from (7, -25) at phase
    // 0 through (4, -27) at 0.25 to (1, -25) at 0.5, then returns higher through (4, -23).
    const float p = -kTwoPi * walkPhase;
    for (size_t i = 0; i < legs.size(); ++i) {
        const LegMotion& motion = LEG_MOTIONS[i];
        const float phase = motion.bFar ? p + FAR_LEG_PHASE : p;
        Renderable& leg = legs[i];
        leg.position = {motion.sx * std::cos(phase) + motion.dx, motion.sy * std::sin(phase) + motion.dy,
                        0.0f};
        leg.rotation.z = motion.base + motion.swing * std::cos(phase);
    }
    bLegsStale = true;
}

// The legs hang on the body's transform, so each update of it must mark them for placing again.
void Hedgehog::update() {
    ZynObject::update();
    bLegsStale = true;
}

void Hedgehog::placeLegs() {
    if (!bLegsStale) {
        return;
    }
    for (Renderable& leg : legs) {
        leg.setMatrixB(&xform);
    }
    bLegsStale = false;
}

void Hedgehog::renderObject() {
    placeLegs();
    // Draw order gives the depth: three legs lie behind the body and one in front.
    legs[LEG_D].render();
    legs[LEG_C].render();
    legs[LEG_B].render();
    PathFollower::renderObject();
    legs[LEG_A].render();
}
