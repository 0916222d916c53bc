/*
 * Moves a carriable object in two modes that share the physics point, the drawn position and the
 * eased rotation. carry switches between them: it lets go of the old carrier and pocket, then
 * attaches to the new ones. While carried, updateCarried takes its place from the pocket; while
 * free, stepFree either follows the ground segment it stands on or falls and bounces until slow
 * enough to rest. The queries decide whether Santa can pick it up, by touch or by keys.
 */
#include "actors/Cargo.h"

#include "actors/Pocket.h"
#include "actors/Santa.h"
#include "app/Global.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "language/Language.h"
#include "language/StringIds.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "text/FloatingText.h"
#include "util/MathUtils.h"
#include "world/EditorProxy.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/Xsect.h"

#include <algorithm>
#include <cmath>

namespace {
BasicLink* createCargo() {
    return new Cargo;
}

V3 rotatedZ(V3 v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
} // namespace

RuntimeClass Cargo::classRecord(0x04f38d2cu, &PhysObject::classRecord, createCargo);

float wrapAngleSigned(float angle) {
    // fmod leaves a value between -2pi and 2pi, so one correction is enough: 1.5pi becomes -0.5pi,
    // and -pi becomes pi.
    float wrapped = std::fmod(angle, kTwoPi);
    if (wrapped > kPi) {
        wrapped -= kTwoPi;
    } else if (wrapped <= -kPi) {
        wrapped += kTwoPi;
    }
    return wrapped;
}

Cargo::Cargo() {
    collisionSensitivity = COLLISION_SENSITIVITY;
}

bool Cargo::canBePickedUp() {
    return carriedBy == nullptr;
}

void Cargo::onCarrierChanged() {}

void Cargo::setDrawOrderPlaceShown(bool bShown) {
    if (EditorProxy* place = getProxy()) {
        place->bHidden = !bShown;
    }
}

// The release must come before carriedBy is overwritten, as its wall query starts from the old
// carrier. It also runs on a direct change from one carrier to another.
void Cargo::carry(SantaBody* carrier, Pocket* newPocket) {
    if (carriedBy) {
        releaseWhereItIs();
    }
    if (pocket) {
        pocket->cargo.link(nullptr);
    }
    carriedBy = carrier;
    pocket = newPocket;
    bCarryChanged = true;
    if (carrier) {
        attachTo(carrier);
    }
}

// A query from the carrier to the cargo keeps a cargo dropped against a wall on the carrier's side.
void Cargo::releaseWhereItIs() {
    V3 place = physPoint.position;
    {
        const V3 from = carriedBy->physPoint.position;
        Xsect query(from.x, from.y, from.z, place.x, place.y, place.z, 0);
        query.gatherHulls();
        if (query.checkHits()) {
            query.handleHit(XSECT_STOP);
            place = query.destWorld;
        }
    }
    physPoint.position = physPoint.oldPosition = place;
    // The fall starts from rest, and stepFree eases the rotation towards the zero target while the
    // cargo is in the air.
    velocity = {};
    carryRotation.setTarget(0.0f);
    setStandingOn(nullptr);
    setDrawOrderPlaceShown(true);
}

void Cargo::attachTo(SantaBody* carrier) {
    bringAbove(carrier);
    // Start, current and target all begin at the drawn position, so the easing leaves from there
    // instead of jumping to the pocket.
    carryPosition.current = carryPosition.start = carryPosition.target = position;
    carryPosition.progress = 0.0f;
    carryRotation.setValue(rotation.z);
    carryRotation.setTarget(0.0f);
    if (pocket) {
        pocket->cargo.link(this);
    }
    setDrawOrderPlaceShown(false);
    onCarrierChanged();
}

void Cargo::getCarriedParams(V3& outPhysPoint, V3& outDrawn, float& outAngle) {
    RYX_ASSERT_AS(u"Cargo::getCarriedParams", carriedBy != NULL);
    const V3 local = V3(pocket->x, pocket->y, pocket->z) + carryOffset;
    outPhysPoint = carriedBy->local2world(local);
    outDrawn = carriedBy->local2world(local + physPointOffset);
    // A carrier mirrored with scale.x = -1 flips the turn: pocket angle 0.5, carryAngle 0.2 and
    // carrier rotation 0.1 give -0.3 + 0.1 = -0.2.
    outAngle = wrapAngleSigned((pocket->angle - carryAngle) * carriedBy->scale.x + carriedBy->rotation.z);
}

void Cargo::updateCarried(double time, double dt) {
    V3 carriedPoint;
    V3 drawn;
    float angle = 0.0f;
    getCarriedParams(carriedPoint, drawn, angle);
    carryPosition.setTarget(drawn);
    carryRotation.changeTarget(angle);
    carryPosition.tick(time, dt);
    carryRotation.tick(time, dt);
    physPoint.position = physPoint.oldPosition = carriedPoint;
    position = carryPosition.current;
    update();
    rotation.z = carryRotation.current;
    update();
    if (bMirrorWithCarrier) {
        const Renderable* hero = requireGameController(u"Cargo::updateCarried")->findHero();
        scale = {hero->scale.x > 0 ? 1.0f : -1.0f, 1.0f, 1.0f};
        update();
    }
}

void Cargo::stepFree(double time, double dt) {
    if (getStandingOn()) {
        followGround();
    } else {
        fall(dt);
        carryRotation.tick(time, dt);
        rotation.z = carryRotation.current;
        update();
    }
    // The offset turns with the object. On the ground the rotation is no longer eased, so it keeps
    // the angle it landed with.
    position = physPoint.position + rotatedZ(physPointOffset, rotation.z);
    update();
}

void Cargo::followGround() {
    HullSegment* ground = getStandingOn();
    ZynObject* owner = ground->pHull ? ground->pHull->getOwner() : nullptr;
    if (owner) {
        // standingLocal is in the owner's own space, so a moving or turning owner takes the cargo
        // along.
        physPoint.position = owner->local2world(standingLocal);
    }
    if (std::fabs(ground->getWorldAngle()) > STEEP_ANGLE) {
        setStandingOn(nullptr);
    }
}

void Cargo::fall(double dt) {
    physPoint.oldPosition = physPoint.position;
    // Velocity changes before position: from rest with dt 0.1 it becomes -102.4, a drop of 10.24.
    velocity.y += GRAVITY * static_cast<float>(dt);
    physPoint.position = physPoint.position + velocity * static_cast<float>(dt);
    const V3 from = physPoint.oldPosition;
    const V3 to = physPoint.position;
    Xsect query(from.x, from.y, from.z, to.x, to.y, to.z, 0);
    query.gatherHulls();
    // One step can hit several segments; each bounce moves physPoint to the query's new end, so
    // the last one decides where the step ends.
    while (query.checkHits()) {
        bounce(query);
    }
}

// On gentle ground, leaving gravity aside, a speed of 300 bounces to 120 with a footstep sound,
// 120 to 48 silently, and 48 comes to rest. On steep ground it never rests, and up to
// FOOTSTEP_SPEED it keeps its whole speed.
void Cargo::bounce(Xsect& query) {
    HullSegment* segment = query.final_hs;
    const bool bSteep = std::fabs(segment->getWorldAngle()) > STEEP_ANGLE;
    query.handleHit(XSECT_REFLECT);
    physPoint.position = query.destWorld;
    const float speed = std::min(velocity.length(), MAX_SPEED);
    float factor = 1.0f;
    if (speed > FOOTSTEP_SPEED) {
        factor = BOUNCE_FACTOR;
        ZynObject* owner = segment->pHull ? segment->pHull->getOwner() : nullptr;
        playFootstep(owner ? owner->material : 0);
    } else if (!bSteep) {
        if (speed < REST_SPEED) {
            setStandingOn(segment);
        } else {
            factor = BOUNCE_FACTOR;
        }
    }
    velocity = query.direction * (speed * factor);
}

bool Cargo::queryUsable(float x, float y, float z, int* priority, float* distance) {
    if (ryx->pRyxInput && ryx->pRyxInput->inputMode == RyxInput::INPUT_MODE_TOUCH) {
        return queryUsableByTouch({x, y, z}, priority, distance);
    }
    return queryUsableByKeys(priority, distance);
}

bool Cargo::queryUsableByTouch(V3 point, int* priority, float* distance) {
    const float d = point.distance(boundsCentre);
    // With a boundsRadius of 40, r is 30: the tap must land within 60 of the centre, and Santa is
    // tested with a reach of 30 plus twice his own radius.
    const float r = boundsRadius * collisionSensitivity;
    if (!(d < 2 * r) || !canBePickedUp()) {
        return false;
    }
    auto* santa = dynamic_cast<Santa*>(requireGameController(u"Cargo::queryUsable")->findHero());
    if (santa && santa->isNear(this, r + 2 * santa->boundsRadius)) {
        *priority = USE_PRIORITY;
        *distance = d;
        return true;
    }
    showTooFarAway();
    return false;
}

// The query point plays no part here: Santa himself must touch the cargo, and the distance is
// measured from him. The outputs are written only on success.
bool Cargo::queryUsableByKeys(int* priority, float* distance) {
    if (!canBePickedUp()) {
        return false;
    }
    auto* santa = dynamic_cast<Santa*>(requireGameController(u"Cargo::queryUsable")->findHero());
    if (!santa || !santa->touches(this)) {
        return false;
    }
    *priority = USE_PRIORITY;
    *distance = santa->position.distance(boundsCentre);
    return true;
}

void Cargo::showTooFarAway() {
    GameController* GC = requireGameController(u"Cargo::queryUsable");
    if (!global || !ryx->pLanguage || !GC->fgEffectsList) {
        return;
    }
    auto* text = new FloatingText(global->fontSmallOutline, boundsCentre.x, boundsCentre.y, boundsCentre.z,
                                  ryx->pLanguage->getText(StringId::IOS_TOOFARAWAY), TOO_FAR_COLOUR, 0.0f,
                                  TOO_FAR_RISE, 0.0f, TOO_FAR_DURATION);
    GC->fgEffectsList->addChild(text);
}

void Cargo::editorChanged() {
    PhysObject::editorChanged();
    physPoint.position = physPoint.oldPosition = position - physPointOffset;
}
