/*
 * Moves a platform to the place PathFollower found this tick and, for three of the orientations,
 * turns it by the path's angle. Activation from a switch or from Santa's touch goes to the
 * shuttle, which decides what it does to the movement.
 */
#include "actors/PathPlatform.h"

#include "core/Ryx.h"
#include "level/LevelAccess.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyEnum.h"
#include "object/PropertyFloat.h"

#include <algorithm>
#include <cmath>

namespace {
BasicLink* createPathPlatform() {
    return new PathPlatform;
}
} // namespace

RuntimeClass PathPlatform::classRecord(0x38d57d25u, &PathFollower::classRecord, createPathPlatform);

PathPlatform::PathPlatform() = default;

void PathPlatform::addPropertiesTo(PropertyContainer* list) {
    PathFollower::addPropertiesTo(list);
    list->addChild(new PropertyBool(u"bActivatedByTouch", 0, &bActivatedByTouch));
    list->addChild(
        new PropertyEnum<int32_t>(u"orientationEnum", 0, &orientationEnum, ORIENTATION_COUNT, nullptr));
    list->addChild(new PropertyFloat(u"maxBankAngle", 0, &maxBankAngle));
}

void PathPlatform::tick(double time, double dt) {
    PathFollower::tick(time, dt);
    if (!bOnPath) {
        return;
    }
    position = pathPosition;
    update();
    // ORIENTATION_KEEP and values out of range skip the turn and its second update.
    if (orientationEnum >= ORIENTATION_PATH && orientationEnum <= ORIENTATION_BANKED) {
        rotation.z = orientedAngle(pathAngle);
        update();
    }
}

float PathPlatform::orientedAngle(float angle) const {
    switch (orientationEnum) {
    case ORIENTATION_PATH:
        return angle;
    case ORIENTATION_CLAMPED:
        // A path angle of 1.2 is held at about 0.687, roughly 39 degrees.
        return std::clamp(angle, -MAX_TILT, MAX_TILT);
    case ORIENTATION_BANKED:
        // The sine gives the full maxBankAngle on a vertical stretch and none on a level one, even
        // leftward, where the path angle itself would turn the platform over.
        return std::sin(angle) * maxBankAngle;
    default:
        return rotation.z;
    }
}

void PathPlatform::activate() {
    shuttle.activate(ryx->frameCounter);
}

void PathPlatform::onHeroTouch() {
    if (bActivatedByTouch) {
        activate();
    }
}
