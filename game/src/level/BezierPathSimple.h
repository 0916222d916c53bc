#pragma once
#include "object/RyxBase.h"
#include "util/V3.h"

// A route of cubic Bezier segments sampled by arc length: the first two points make the first
// segment, every later point continues from the previous end with its handle.
class BezierPathSimple : public RyxBase {
  public:
    void addPoint(const V3& point, const V3& handle);
    // The point at arc length L, clamped to the route; within a segment the share of its length is
    // used as the curve parameter. Fatal on a route without segments.
    V3 evaluateL(float L);

    float pathLength = 0.0f;
    RyxBase segments;
    bool bPendingPoint = false;
    V3 pendingPoint;
    V3 pendingHandle;
};
