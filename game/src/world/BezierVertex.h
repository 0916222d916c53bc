#pragma once
#include "object/RyxBase.h"
#include "util/V3.h"

// A point of a Bezier path with its tangent, both in the path's local coordinates. The tangent points
// in the direction of travel; the segments linked to the vertex recompute when it changes.
class BezierVertex : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    // RyxBase's, then "vertex" and "tangent" (x, y, z).
    void addPropertiesTo(PropertyContainer* list) override;

    // Sets the tangent and tells the linked segments.
    void setTangent(V3 t);

    V3 vertex;
    V3 tangent;
};
