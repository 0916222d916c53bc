#pragma once
#include "object/ObjectLink.h"
#include "util/V3.h"
#include "world/PhysPoint.h"
#include "world/ZynObject.h"

class HullSegment;

// The base of the game objects that move by their own physics and collide through the swept query:
// an embedded physics point (the mover's position for the query), the offset from it to the drawn
// position, the segment the object rests on with the resting point in that segment's owner frame,
// and a velocity. The subclasses integrate and collide in their own ticks.
class PhysObject : public ZynObject {
    RYX_DECLARE_CLASS()

  public:
    PhysObject();
    ~PhysObject() override;

    // ZynObject's, then "physPoint" (the embedded point) and "physPointOffset".
    void addPropertiesTo(PropertyContainer* list) override;

    // Rests the object on the segment, keeping the physics point in the hull owner's frame; null only
    // cuts the link and keeps standingLocal.
    void setStandingOn(HullSegment* segment);
    HullSegment* getStandingOn() const;

    PhysPoint physPoint;
    V3 physPointOffset;
    ObjectLink standingOn{this};
    V3 standingLocal;
    V3 velocity;
};
