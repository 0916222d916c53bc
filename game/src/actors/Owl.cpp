/*
 * Runs an owl that watches, attacks and hoots from its sitting state. A touch found in tick
 * switches it to attacking, and onStateChange then plays the attack and schedules the return to
 * sitting. While it attacks, the eyes, the contact checks and the hoots all rest, so a new contact
 * waits until it sits again. The pupils are a separate sprite, placed in the owl's frame.
 */
#include "actors/Owl.h"

#include "actors/ActorSettings.h"
#include "actors/AnimationFrames.h"
#include "actors/CreatureContact.h"
#include "actors/CreatureWatch.h"
#include "actors/Feather.h"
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
#include "util/StringUtils.h"

#include <cmath>

namespace {
BasicLink* createOwl() {
    return new Owl;
}
} // namespace

RuntimeClass Owl::classRecord(0x00015fd2u, &ZynObject::classRecord, createOwl);

void sitDownAfterLoading(ZynObject& creature) {
    if (!isEditMode() && creature.stateGoto != Owl::STATE_SITTING) {
        creature.setStateDelayed(Owl::STATE_SITTING, 0.0);
    }
}

Owl::Owl() : image(findImage(u"owl")) {
    setSkin(frameOf(*image, SITTING_FRAME));
    collisionSensitivity = COLLISION_SENSITIVITY;
    pupils.setSkin(frameOf(*image, PUPILS_FRAME));
    pupils.bSkipVisibility = true;
}

void Owl::netPostReplicate() {
    ZynObject::netPostReplicate();
    sitDownAfterLoading(*this);
}

void Owl::onStateChange() {
    switch (state) {
    case STATE_SITTING:
        setSkin(frameOf(*image, SITTING_FRAME));
        break;
    case STATE_ATTACKING: {
        setSkin(frameOf(*image, ATTACK_FRAME));
        playSound(FIND_RESOURCE(Sound, u"owlAttack"), false);
        GameController* GC = requireGameController(u"Owl::onStateChange");
        if (isDetailHigh()) {
            shedFeathers(*GC);
        }
        // The attack ends by this timer alone; tick does nothing more for the owl until it fires.
        setStateDelayed(STATE_SITTING, ATTACK_TIME);
        break;
    }
    default:
        break;
    }
}

void Owl::shedFeathers(GameController& GC) {
    for (int i = 0; i < FEATHER_COUNT; ++i) {
        // A random fraction of 0.5 gives a speed of 125; the same fraction for the angle gives a
        // quarter turn, straight up.
        const auto speed = MIN_FEATHER_SPEED + FEATHER_SPEED_SPREAD * static_cast<float>(randomFraction());
        const auto angle = kPi * static_cast<float>(randomFraction());
        auto* feather = new Feather(position, angle, speed);
        if (CreatureWatch* watch = creatureWatch()) {
            watch->onFeather(*this, speed, angle, *feather);
        }
        if (GC.bgEffectsList) {
            GC.bgEffectsList->addChild(feather);
        } else {
            // Without an effects list nobody would own the feather, so it is deleted here.
            delete feather;
        }
    }
}

void Owl::tick(double time, double dt) {
    ZynObject::tick(time, dt);
    if (isEditMode() || state != STATE_SITTING) {
        return;
    }
    if (bVisible) {
        GameController* GC = requireGameController(u"Owl::tick");
        followWithEyes(*GC->findHero());
        // The state was tested before these calls, so presents are still checked in the tick in
        // which Santa is struck.
        attackHero(*GC);
        attackPresents(*GC);
    }
    hoot(time);
}

void Owl::followWithEyes(const Renderable& hero) {
    // The owl's own rotation is taken off because the pupils are placed in its frame. For an
    // unrotated owl, Santa level on the right gives a = 0 and pupils at (3, -3); Santa straight
    // above gives (0, 0).
    const float a = std::atan2(hero.position.y - position.y, hero.position.x - position.x) - rotation.z;
    pupils.position = {PUPIL_REACH * std::cos(a), PUPIL_REACH * std::sin(a) - PUPIL_DROP, 0.0f};
    pupils.update();
}

void Owl::attackHero(GameController& GC) {
    auto* santa = dynamic_cast<Santa*>(GC.findHero());
    if (!santa || !santa->isVulnerable() || !santa->touches(this)) {
        return;
    }
    setStateDelayed(STATE_ATTACKING, 0.0);
    strikeHero(*santa, *this);
}

void Owl::attackPresents(GameController& GC) {
    if (!GC.presentList) {
        return;
    }
    for (ChildIterator it(GC.presentList, 0); !it.bDone; it.next()) {
        auto* present = dynamic_cast<Present*>(static_cast<RyxBase*>(it.current));
        // The loop goes on after a hit, so one attack ruins every loose present touching the owl.
        if (present && present->state == Present::STATE_IN_PLAY && collide(present)) {
            setStateDelayed(STATE_ATTACKING, 0.0);
            ruinPresent(*present);
        }
    }
}

void Owl::hoot(double time) {
    if (!(time > nextHootTime)) {
        return;
    }
    // The first pass, with nextHootTime still 0, only picks a time, so owls don't all hoot as the
    // level starts.
    if (nextHootTime > 0.0) {
        const uint32_t index = randomNext() % HOOT_SOUNDS;
        playSound(FIND_RESOURCE(Sound, formatString(u"owlIdle%d", static_cast<int>(index))), false);
    }
    // At time 10 a random fraction of 0.4 sets the next hoot for 17.
    nextHootTime = time + MIN_HOOT_INTERVAL + HOOT_INTERVAL_SPREAD * randomFraction();
}

void Owl::update() {
    ZynObject::update();
    pupils.setMatrixB(&xform);
}

void Owl::renderObject() {
    ZynObject::renderObject();
    pupils.render();
}
