#pragma once
#include "util/V3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Hull;
class RyxBase;

// Packed bounding circles of the hulls in a hull list, in list order, so that the collision query
// visits only the hulls near its start instead of every hull and owner. The index is built again
// when the list's children change, after any game object's bounds or transform or a hull's outline
// changed (noteChange) and after any object link was re-targeted (a hull's owner). A circle covers
// its owner's bounds centre both as it is and as it stood at the start of the frame, with some
// slack: it is a first cut only, and every hull it passes still gets the query's own test.
class HullCullIndex {
  public:
    // Calls visit(hull) for every hull of the list whose circle reaches within radius of point, in
    // list order.
    template <class Visit> void forEachNear(RyxBase* list, V3 point, float radius, Visit visit) {
        refresh(list);
        for (size_t i = 0; i < circles.size(); ++i) {
            if (isNear(circles[i], point, radius)) {
                visit(hulls[i]);
            }
        }
    }
    // Something that a circle depends on changed: every index builds itself again before its next use.
    static void noteChange();

  private:
    struct Circle {
        V3 centre;
        float reach;
    };

    static bool isNear(const Circle& circle, V3 point, float radius) {
        const V3 d = point - circle.centre;
        const float limit = circle.reach + radius;
        return d.x * d.x + d.y * d.y + d.z * d.z < limit * limit;
    }
    void refresh(RyxBase* list);
    void rebuild(RyxBase* list);
    static Circle circleOf(const Hull& hull);

    std::vector<Circle> circles;
    std::vector<Hull*> hulls;
    const RyxBase* builtList = nullptr;
    uint32_t builtListStamp = 0;
    uint32_t builtChangeCount = 0;
    uint32_t builtRetargetCount = 0;

    static uint32_t changeCount;
};
