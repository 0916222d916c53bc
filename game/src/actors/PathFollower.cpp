/*
 * Turns the shuttle's progress along a path into a world position and angle. Each tick clears
 * bOnPath, advances the shuttle, applies the path's end rule and then looks up the place,
 * optionally letting a terrain replace height and slope. The object's own position is left alone;
 * a subclass calls this tick first and reads the result when bOnPath is set.
 */
#include "actors/PathFollower.h"

#include "level/LevelAccess.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDouble.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyReference.h"
#include "util/MathUtils.h"
#include "world/BezierPath.h"
#include "world/Terrain.h"

#include <cmath>

namespace {
BasicLink* createPathFollower() {
    return new PathFollower;
}

// The link's target when it is a T, by the class table (cheaper than dynamic_cast, which every tick
// asks twice).
template <class T> T* targetOfKind(const ObjectLink& link) {
    RyxBase* target = link.target;
    // An empty link or a target of another class gives null; the static_cast relies on this class
    // test.
    return target && target->getClass()->isKindOf(&T::classRecord) ? static_cast<T*>(target) : nullptr;
}
} // namespace

RuntimeClass PathFollower::classRecord(0xf9d47497u, &ZynObject::classRecord, createPathFollower);

PathFollower::PathFollower() = default;

void PathFollower::addPropertiesTo(PropertyContainer* list) {
    ZynObject::addPropertiesTo(list);
    list->addChild(new PropertyReference<BezierPath>(u"pPath", 0, &pPath));
    list->addChild(new PropertyReference<Terrain>(u"pTerrain", 0, &pTerrain));
    list->addChild(new PropertyFloat(u"pathAlpha", 0, &shuttle.alpha));
    list->addChild(new PropertyFloat(u"pathSpeed", 0, &shuttle.speed));
    list->addChild(new PropertyInt(u"pathDir", 0, &shuttle.dir));
    list->addChild(new PropertyBool(u"bSinusoidal", 0, &shuttle.bSinusoidal));
    list->addChild(new PropertyBool(u"bOnceOnly", 0, &shuttle.bOnceOnly));
    list->addChild(new PropertyBool(u"bActivated", 0, &shuttle.bActivated));
    list->addChild(new PropertyDouble(u"endpointDelay", 0, &shuttle.endpointDelay));
}

void PathFollower::netPostReplicate() {
    ZynObject::netPostReplicate();
    // endpointDelay can be set as a property after construction, so the countdown is taken from it
    // again here.
    shuttle.restartCountdown();
}

BezierPath* PathFollower::followedPath() const {
    BezierPath* path = targetOfKind<BezierPath>(pPath);
    return path && path->hasSegment() ? path : nullptr;
}

Terrain* PathFollower::terrain() const {
    return targetOfKind<Terrain>(pTerrain);
}

void PathFollower::tick(double time, double dt) {
    ZynObject::tick(time, dt);
    // Cleared first, so each early return tells subclasses not to use the last tick's place.
    bOnPath = false;
    if (isEditMode()) {
        return;
    }
    BezierPath* path = followedPath();
    if (!path) {
        return;
    }
    shuttle.advance(dt);
    // Alpha must be brought back into range after the advance and before findPlace turns it into a
    // distance.
    if (path->bLooping) {
        shuttle.wrap();
    } else {
        shuttle.holdAtEnds(dt);
    }
    findPlace(*path);
    bOnPath = true;
}

void PathFollower::findPlace(BezierPath& path) {
    V3 point;
    // The lookup is by length: an eased alpha of 0.25 on a path 400 long asks for the point 100
    // along it. The result is relative to the path's own position.
    path.evaluateL(point, path.totalLength * shuttle.easedAlpha(), &pathAngle);
    pathPosition = path.position + point;
    if (const Terrain* ground = terrain()) {
        // With a terrain the path supplies only x; the ground is handed y and the angle to
        // overwrite.
        ground->getHeightAt(pathPosition.x, &pathPosition.y, &pathAngle);
    }
}

float PathFollower::facing() const {
    // An angle beyond a quarter turn points left: 3.0 gives -1 going forward and 1 coming back.
    const float across = std::fabs(pathAngle) > kHalfPi ? -1.0f : 1.0f;
    return shuttle.dir == -1 ? -across : across;
}

void PathFollower::renderObject() {
    ZynObject::renderObject();
    if (!isEditMode()) {
        return;
    }
    for (const ObjectLink* link : {&pPath, &pTerrain}) {
        // The raw links are used, so a path without segments still gets its arrow; an empty link
        // fails the cast and gets none.
        if (const auto* target = dynamic_cast<const Renderable*>(link->target)) {
            drawEditorArrow(position.x, position.y, position.z, target->position.x, target->position.y,
                            target->position.z, LINK_ARROW_COLOUR);
        }
    }
}
