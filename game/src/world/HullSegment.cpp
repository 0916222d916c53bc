/*
 * Turns two linked vertices into the direction, normal, length, joints and collision range of a
 * hull edge. connect sends the arguments through a remote call, and local_connect stores them and
 * then runs updateGeometry, the one place that derives the fields. A later link event reaches
 * handleEvent and runs the same derivation again. The neighbours take part through the prevSegment
 * and nextSegment pointers, because a joint is stored on both segments that meet there.
 */
#include "world/HullSegment.h"

#include "app/AngleDifference.h"
#include "object/Event.h"
#include "object/PropertyContainer.h"
#include "object/PropertyEnum.h"
#include "object/PropertyFloat.h"
#include "object/PropertyPointer.h"
#include "object/PropertyReference.h"
#include "util/MathUtils.h"
#include "world/Hull.h"
#include "world/HullVertex.h"
#include "world/RpcHullSegmentConnect.h"
#include "world/ZynObject.h"

#include <cmath>

namespace {

BasicLink* createHullSegment() {
    return new HullSegment;
}

void addVector(PropertyContainer* list, const char16_t* name, V3* vector) {
    auto* container = static_cast<PropertyContainer*>(list->addChild(new PropertyContainer(name, 0)));
    container->addChild(new PropertyFloat(u"x", 0, &vector->x));
    container->addChild(new PropertyFloat(u"y", 0, &vector->y));
    container->addChild(new PropertyFloat(u"z", 0, &vector->z));
}

// Only a strictly positive turn is concave, so a straight continuation with a difference of 0
// counts as convex.
int jointFor(float fromDirection, float toDirection) {
    return angleDifference(fromDirection, toDirection) > 0.0f ? HullSegment::JOINT_CONCAVE
                                                              : HullSegment::JOINT_CONVEX;
}

} // namespace

RuntimeClass HullSegment::classRecord(0x136ce148u, &RyxBase::classRecord, createHullSegment);

int32_t HullSegment::nextSerialNumber = 0;

// Every construction takes a number, including one through createHullSegment, and the number is
// not among the listed properties.
HullSegment::HullSegment() : serialNumber(nextSerialNumber++) {}

HullSegment::~HullSegment() {
    // The links are members and are destroyed after this body has run; by then they no longer name
    // this segment as their holder.
    v1.holder = nullptr;
    v2.holder = nullptr;
}

HullVertex* HullSegment::getV1() const {
    return static_cast<HullVertex*>(v1.target);
}

HullVertex* HullSegment::getV2() const {
    return static_cast<HullVertex*>(v2.target);
}

// The derived fields are listed beside the links and pointers, so their stored values travel with
// the segment; the collision query's working fields are left out.
void HullSegment::addPropertiesTo(PropertyContainer* list) {
    RyxBase::addPropertiesTo(list);
    list->addChild(new PropertyReference<HullVertex>(u"v1", 0, &v1));
    list->addChild(new PropertyReference<HullVertex>(u"v2", 0, &v2));
    list->addChild(new PropertyPointer(u"pHull", 0, reinterpret_cast<RyxBase**>(&pHull), &Hull::classRecord));
    list->addChild(new PropertyPointer(u"prevSegment", 0, reinterpret_cast<RyxBase**>(&prevSegment),
                                       &HullSegment::classRecord));
    list->addChild(new PropertyPointer(u"nextSegment", 0, reinterpret_cast<RyxBase**>(&nextSegment),
                                       &HullSegment::classRecord));
    addVector(list, u"dV", &dV);
    addVector(list, u"along", &along);
    addVector(list, u"normal", &normal);
    list->addChild(new PropertyFloat(u"length", 0, &length));
    list->addChild(new PropertyFloat(u"collisionLengthMin", 0, &collisionLengthMin));
    list->addChild(new PropertyFloat(u"collisionLengthMax", 0, &collisionLengthMax));
    list->addChild(new PropertyFloat(u"alongDirection", 0, &alongDirection));
    list->addChild(new PropertyFloat(u"normalDirection", 0, &normalDirection));
    list->addChild(new PropertyEnum<int32_t>(u"prevJoint", 0, &prevJoint, JOINT_COUNT, nullptr));
    list->addChild(new PropertyEnum<int32_t>(u"nextJoint", 0, &nextJoint, JOINT_COUNT, nullptr));
}

void HullSegment::connect(Hull* hull, HullVertex* first, HullVertex* second) {
    RpcHullSegmentConnect call(this, hull, first, second);
    call.invoke();
}

void HullSegment::local_connect(Hull* hull, HullVertex* first, HullVertex* second) {
    pHull = hull;
    // Both links must be in place before updateGeometry, which returns early while either vertex
    // is missing.
    v1.link(first);
    v2.link(second);
    updateGeometry();
}

void HullSegment::updateGeometry() {
    const HullVertex* first = getV1();
    const HullVertex* second = getV2();
    if (!first || !second) {
        return;
    }
    dV = second->vertex - first->vertex;
    along = dV.normalize();
    // A quarter turn counter-clockwise in the x-y plane: an edge along (1, 0) gets the normal (0,
    // 1).
    normal = {-along.y, along.x, 0.0f};
    length = std::sqrt(dV.x * dV.x + dV.y * dV.y + dV.z * dV.z);
    alongDirection = std::atan2(dV.y, dV.x);
    // The sum is not wrapped, so for an edge pointing along negative x it can lie beyond pi.
    normalDirection = alongDirection + kHalfPi;
    // Each joint is written on both segments, so the two agree on it whichever of them was
    // recomputed last.
    if (nextSegment) {
        nextJoint = jointFor(alongDirection, nextSegment->alongDirection);
        nextSegment->prevJoint = nextJoint;
    }
    if (prevSegment) {
        prevJoint = jointFor(prevSegment->alongDirection, alongDirection);
        prevSegment->nextJoint = prevJoint;
    }
    // The range depends on the joints and must follow them: a length of 10 with a convex start and
    // a neighbour at the end gives 0 to 10.125, and a concave start moves the lower limit to
    // -0.125.
    collisionLengthMin = prevJoint == JOINT_CONCAVE ? -JOINT_EXTENSION : 0.0f;
    collisionLengthMax = nextJoint != JOINT_NONE ? length + JOINT_EXTENSION : length;
    // Comes last, so that holders reacting to the notice read finished values.
    notifyLinks();
}

bool HullSegment::handleEvent(Event& event) {
    if (event.type == Event::LINKED_OBJECT_CHANGED) {
        updateGeometry();
    }
    return RyxBase::handleEvent(event);
}

float HullSegment::getWorldAngle() {
    const HullVertex* first = getV1();
    const HullVertex* second = getV2();
    if (!first || !second) {
        return alongDirection;
    }
    ZynObject* owner = pHull ? pHull->getOwner() : nullptr;
    V3 w1 = first->vertex;
    V3 w2 = second->vertex;
    if (owner) {
        w1 = owner->local2world(w1);
        w2 = owner->local2world(w2);
    }
    // With scale.x at -1, a local edge from (0, 0) to (2, 0) points to negative x in the world and
    // would give an angle of pi; swapping the ends brings it back to 0.
    const V3 d = owner && owner->scale.x < 0.0f ? w1 - w2 : w2 - w1;
    return std::atan2(d.y, d.x);
}
