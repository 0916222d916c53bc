/*
 * Lists a point's current and previous positions as properties and can set both together.
 */
#include "world/PhysPoint.h"

#include "object/PropertyContainer.h"

namespace {
BasicLink* createPhysPoint() {
    return new PhysPoint;
}
} // namespace

RuntimeClass PhysPoint::classRecord(0x2006cb36u, &RyxBase::classRecord, createPhysPoint);

void PhysPoint::addPropertiesTo(PropertyContainer* list) {
    list->addVector(u"position", 0, &position);
    list->addVector(u"oldPosition", 0, &oldPosition);
}

void PhysPoint::resetPosition(float x, float y, float z) {
    // Equal positions leave no difference that could be taken for movement.
    position = oldPosition = {x, y, z};
}
