/*
 * Records which hull segment an object rests on and where. setStandingOn links the segment and
 * converts the physics point into the frame of the hull's owner, so physPoint.position has to be
 * current before the call.
 */
#include "world/PhysObject.h"

#include "object/PropertyContainer.h"
#include "object/PropertySubObject.h"
#include "world/Hull.h"
#include "world/HullSegment.h"

namespace {
BasicLink* createPhysObject() {
    return new PhysObject;
}
} // namespace

RuntimeClass PhysObject::classRecord(0x027b827au, &ZynObject::classRecord, createPhysObject);

PhysObject::PhysObject() = default;

PhysObject::~PhysObject() {
    standingOn.link(nullptr);
}

void PhysObject::addPropertiesTo(PropertyContainer* list) {
    ZynObject::addPropertiesTo(list);
    list->addChild(new PropertySubObject(u"physPoint", 0, &physPoint));
    list->addVector(u"physPointOffset", 0, &physPointOffset);
}

void PhysObject::setStandingOn(HullSegment* segment) {
    standingOn.link(segment);
    if (!segment) {
        return;
    }
    // A segment without a hull, or whose hull has no owner, stays linked while standingLocal keeps
    // its earlier value.
    ZynObject* owner = segment->pHull ? segment->pHull->getOwner() : nullptr;
    if (owner) {
        standingLocal = owner->world2local(physPoint.position);
    }
}

HullSegment* PhysObject::getStandingOn() const {
    // The cast holds as long as standingOn is linked only to HullSegments, as setStandingOn does.
    return static_cast<HullSegment*>(standingOn.target);
}
