/*
 * Builds a path from points with handles and evaluates it by distance along its length. addPoint
 * keeps pathLength equal to the sum of the segment lengths, which evaluateL relies on.
 */
#include "level/BezierPathSimple.h"

#include "core/ErrorManager.h"
#include "level/SimpleBezierSegment.h"

#include <algorithm>

void BezierPathSimple::addPoint(const V3& point, const V3& handle) {
    SimpleBezierSegment* segment = nullptr;
    if (bPendingPoint) {
        segment = new SimpleBezierSegment(pendingPoint, pendingHandle, point, handle);
        bPendingPoint = false;
    } else if (!segments.firstChild) {
        // A segment needs two ends, so the first point waits here; until a second arrives the path
        // is empty and evaluateL raises the assertion.
        pendingPoint = point;
        pendingHandle = handle;
        bPendingPoint = true;
        return;
    } else {
        const auto* last = static_cast<SimpleBezierSegment*>(segments.lastChild);
        segment = new SimpleBezierSegment(last->p1, last->h1, point, handle);
    }
    segments.addChild(segment);
    pathLength += segment->length;
}

V3 BezierPathSimple::evaluateL(float L) {
    if (!segments.firstChild) {
        raiseAssertionFailure(u"Assertion failed.", "!segments.isEmpty()", RYX_FUNCTION_NAME, __FILE__,
                              __LINE__);
    }
    L = std::clamp(L, 0.0f, pathLength);
    float sum = 0.0f;
    for (auto* link = segments.firstChild; link; link = link->next) {
        const auto* segment = static_cast<SimpleBezierSegment*>(link);
        sum += segment->length;
        if (L < sum) {
            // With lengths 10 and 20, L 15 stops at sum 30 and gives 1 - 15 / 20 = 0.25 of the
            // second segment. A zero-length segment never passes the test above, so it is not
            // divided by.
            return segment->evaluate(1.0f - (sum - L) / segment->length);
        }
    }
    // Reached when L equals the full length, as the comparison is strict.
    return static_cast<SimpleBezierSegment*>(segments.lastChild)->evaluate(1.0f);
}
