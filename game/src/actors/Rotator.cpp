/*
 * Swings an object between two angles by turning the shuttle's eased fraction into a rotation. The
 * shuttle owns the motion: its direction, pauses and activation. This class feeds it time, passes
 * on switches and touches, and applies the result through applyRotation, both after loading and on
 * each tick outside edit mode.
 */
#include "actors/Rotator.h"

#include "core/Ryx.h"
#include "level/LevelAccess.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDouble.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"

#include <cmath>

namespace {
BasicLink* createRotator() {
    return new Rotator;
}
} // namespace

RuntimeClass Rotator::classRecord(0xb37e5b0bu, &ZynObject::classRecord, createRotator);

Rotator::Rotator() = default;

void Rotator::addPropertiesTo(PropertyContainer* list) {
    ZynObject::addPropertiesTo(list);
    list->addChild(new PropertyFloat(u"angle1", 0, &angle1));
    list->addChild(new PropertyFloat(u"angle2", 0, &angle2));
    // The shuttle's fields are bound by address, so the level's values go straight into it.
    list->addChild(new PropertyFloat(u"rotatorAlpha", 0, &shuttle.alpha));
    list->addChild(new PropertyFloat(u"rotatorSpeed", 0, &shuttle.speed));
    list->addChild(new PropertyInt(u"rotatorDir", 0, &shuttle.dir));
    list->addChild(new PropertyBool(u"bSinusoidal", 0, &shuttle.bSinusoidal));
    list->addChild(new PropertyBool(u"bOnceOnly", 0, &shuttle.bOnceOnly));
    list->addChild(new PropertyBool(u"bActivated", 0, &shuttle.bActivated));
    list->addChild(new PropertyDouble(u"endpointDelay", 0, &shuttle.endpointDelay));
    list->addChild(new PropertyBool(u"bActivatedByTouch", 0, &bActivatedByTouch));
}

void Rotator::netPostReplicate() {
    ZynObject::netPostReplicate();
    // Needs the loaded properties, since both calls work from the shuttle's values.
    shuttle.restartCountdown();
    applyRotation();
}

void Rotator::tick(double time, double dt) {
    ZynObject::tick(time, dt);
    if (isEditMode()) {
        return;
    }
    // The shuttle moves and is held at its ends before the rotation is applied, so the object
    // shows this tick's position.
    shuttle.advance(dt);
    shuttle.holdAtEnds(dt);
    applyRotation();
}

void Rotator::applyRotation() {
    const float a = shuttle.easedAlpha();
    // Skips the update while the shuttle stands still. appliedAlpha starts at -1, outside the
    // range of fractions, so the first call goes through.
    if (a != appliedAlpha) {
        // With the default angles, a fraction of 0.25 gives -0.785 + 1.571 * 0.25, about -0.39
        // radians.
        rotation.z = angle1 + (angle2 - angle1) * a;
        update();
    }
    appliedAlpha = a;
}

void Rotator::activate() {
    shuttle.activate(ryx->frameCounter);
}

void Rotator::onHeroTouch() {
    if (bActivatedByTouch) {
        activate();
    }
}

void Rotator::renderObject() {
    ZynObject::renderObject();
    if (isEditMode()) {
        drawAngleArrow(angle1);
        drawAngleArrow(angle2);
    }
}

void Rotator::drawAngleArrow(float angle) {
    // Half the arrow, taken to both sides of the position, so its length is twice the bounds
    // radius. The angle is absolute like rotation.z, so the arrows stay put while the object
    // turns.
    const V3 reach(boundsRadius * std::cos(angle), boundsRadius * std::sin(angle), 0.0f);
    const V3 from = position - reach;
    const V3 to = position + reach;
    drawEditorArrow(from.x, from.y, from.z, to.x, to.y, to.z, ANGLE_ARROW_COLOUR);
}
