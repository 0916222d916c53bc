/*
 * Registers a path point's position and tangent as properties; setTangent stores the new value
 * before notifying, so that linked segments measure with it.
 */
#include "world/BezierVertex.h"

#include "object/PropertyContainer.h"

namespace {
BasicLink* createBezierVertex() {
    return new BezierVertex;
}
} // namespace

RuntimeClass BezierVertex::classRecord(0x3dccf29fu, &RyxBase::classRecord, createBezierVertex);

void BezierVertex::addPropertiesTo(PropertyContainer* list) {
    RyxBase::addPropertiesTo(list);
    list->addVector(u"vertex", 0, &vertex);
    list->addVector(u"tangent", 0, &tangent);
}

void BezierVertex::setTangent(V3 t) {
    tangent = t;
    notifyLinks();
}
