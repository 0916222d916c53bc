/*
 * Registers the hull point class with its factory and exposes the point's coordinates as
 * properties.
 */
#include "world/HullVertex.h"

#include "object/PropertyContainer.h"
#include "object/PropertyFloat.h"

namespace {
BasicLink* createHullVertex() {
    return new HullVertex;
}
} // namespace

RuntimeClass HullVertex::classRecord(0x552fb633u, &RyxBase::classRecord, createHullVertex);

void HullVertex::addPropertiesTo(PropertyContainer* list) {
    RyxBase::addPropertiesTo(list);
    // The coordinates sit in a nested container and point straight at the fields of this vertex,
    // which must therefore outlive the list's use of them.
    auto* point = static_cast<PropertyContainer*>(list->addChild(new PropertyContainer(u"vertex", 0)));
    point->addChild(new PropertyFloat(u"x", 0, &vertex.x));
    point->addChild(new PropertyFloat(u"y", 0, &vertex.y));
    point->addChild(new PropertyFloat(u"z", 0, &vertex.z));
}
