/*
 * Runs a two-state cycle in which every state change sets the target of emergence and schedules
 * the opposite state. Each tick eases emergence, places the mole sprite from it and, when it is
 * high enough, ruins the presents in reach. The sprite is positioned in the hill's frame and has
 * its own collision, so the hill itself touches nothing.
 */
#include "actors/Mole.h"

#include "actors/AnimationFrames.h"
#include "actors/CreatureContact.h"
#include "actors/Present.h"
#include "audio/Sound.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "object/ChildIterator.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDouble.h"
#include "render/Skin.h"
#include "render/Texture.h"

#include <cmath>
#include <limits>

namespace {
BasicLink* createMole() {
    return new Mole;
}
} // namespace

RuntimeClass Mole::classRecord(0x002c1fadu, &ZynObject::classRecord, createMole);

Mole::Mole() : image(findImage(u"mole")) {
    setSkin(frameOf(*image, HILL_FRAME));
    moleSprite.setSkin(frameOf(*image, RISING_FRAME));
    moleSprite.collisionSensitivity = COLLISION_SENSITIVITY;
    // Needs the hill's skin set first, because the sprite is placed from that skin's anchor.
    placeMoleSprite();
}

void Mole::addPropertiesTo(PropertyContainer* list) {
    ZynObject::addPropertiesTo(list);
    list->addChild(new PropertyDouble(u"inTime", 0, &inTime));
    list->addChild(new PropertyDouble(u"outTime", 0, &outTime));
    list->addChild(new PropertyDouble(u"initialDelay", 0, &initialDelay));
}

void Mole::netPostReplicate() {
    ZynObject::netPostReplicate();
    // A mole already heading down keeps its pending switch instead of being given initialDelay
    // again.
    if (!isEditMode() && stateGoto != STATE_DOWN) {
        setStateDelayed(STATE_DOWN, initialDelay);
    }
}

void Mole::scheduleState(int32_t next, double delay) {
    if (delay > 0.0 || stateGoto == next) {
        setStateDelayed(next, delay);
        return;
    }
    stateGoto = next;
    // The smallest positive normal double leaves the switch pending but due at the next state
    // tick.
    stateLeft = std::numeric_limits<double>::min();
}

void Mole::onStateChange() {
    switch (state) {
    case STATE_DOWN:
        emergence.setTarget(0.0f);
        playSound(FIND_RESOURCE(Sound, u"moleIn"), false);
        scheduleState(STATE_UP, inTime);
        break;
    case STATE_UP:
        emergence.setTarget(1.0f);
        setMoleFrame(RISING_FRAME);
        playSound(FIND_RESOURCE(Sound, u"moleOut"), false);
        scheduleState(STATE_DOWN, outTime);
        break;
    default:
        break;
    }
}

void Mole::tick(double time, double dt) {
    ZynObject::tick(time, dt);
    if (isEditMode()) {
        return;
    }
    emergence.tick(time, dt);
    placeMoleSprite();
    if (emergence.current > ATTACK_EMERGENCE) {
        attackPresents();
    }
    if (bVisible) {
        showFrame(dt);
    }
}

void Mole::placeMoleSprite() {
    const V3 anchor = pSkin ? pSkin->anchor : V3();
    // Emergence 0 puts the mole 60 below the anchor, 0.75 puts it 6 below and 1 puts it 12 above.
    moleSprite.position = anchor + V3(0.0f, HIDDEN_Y + RISE * emergence.current, 0.0f);
    moleSprite.update();
}

void Mole::attackPresents() {
    GameController* GC = requireGameController(u"Mole::tick");
    if (!GC->presentList) {
        return;
    }
    bool bTouched = false;
    for (ChildIterator it(GC->presentList, 0); !it.bDone; it.next()) {
        auto* present = dynamic_cast<Present*>(static_cast<RyxBase*>(it.current));
        if (present && present->state == Present::STATE_IN_PLAY && moleSprite.collide(present)) {
            ruinPresent(*present);
            bTouched = true;
        }
    }
    // One sound serves all the presents hit in this tick.
    if (bTouched) {
        playSound(FIND_RESOURCE(Sound, u"moleAttack"), false);
    }
}

void Mole::showFrame(double dt) {
    if (state != STATE_UP) {
        setMoleFrame(SINKING_FRAME);
        // Each new rise starts its poses from the beginning.
        poseTime = 0.0;
        return;
    }
    // The rising frame stays until emergence has landed exactly on its target of 1.
    if (emergence.current != 1.0f) {
        return;
    }
    if (stateLeft > POSE_HOLD_TIME) {
        // The fraction of twice picks the pose: poseTime 0.1 gives 0.2 and OUT_FRAME_OTHER, 0.3
        // gives 0.6 and OUT_FRAME, so they swap every 0.25 seconds.
        const double twice = POSE_RATE * poseTime;
        setMoleFrame(twice - std::floor(twice) > 0.5 ? OUT_FRAME : OUT_FRAME_OTHER);
    }
    poseTime += dt;
}

void Mole::setMoleFrame(int frame) {
    moleSprite.setSkin(frameOf(*image, frame));
}

void Mole::update() {
    ZynObject::update();
    moleSprite.setMatrixB(&xform);
}

void Mole::renderObject() {
    // Drawn before the hill, which then covers the part still below ground.
    moleSprite.render();
    ZynObject::renderObject();
}
