/*
 * Answers proximity queries from two parallel arrays, in which a circle and its hull share the
 * same position. refresh compares the list, its link stamp and two global counters with the values
 * noted at the last build, and rebuild refills both arrays when one of them differs. The change
 * counter is shared by all indexes, so a single noteChange outdates every one of them.
 */
#include "world/HullCullIndex.h"

#include "object/ObjectLink.h"
#include "object/RyxBase.h"
#include "world/Hull.h"
#include "world/ZynObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Slack for the rounding of the query's own test, relative and absolute.
constexpr float REACH_SLACK_FACTOR = 1.001f;
constexpr float REACH_SLACK = 0.01f;

} // namespace

uint32_t HullCullIndex::changeCount = 1;

void HullCullIndex::noteChange() {
    ++changeCount;
}

void HullCullIndex::refresh(RyxBase* list) {
    if (list != builtList || list->linkStamp != builtListStamp || changeCount != builtChangeCount ||
        ObjectLink::retargetCount != builtRetargetCount) {
        rebuild(list);
    }
}

void HullCullIndex::rebuild(RyxBase* list) {
    circles.clear();
    hulls.clear();
    for (BasicLink* node = list->firstChild; node; node = node->next) {
        auto* object = static_cast<RyxBase*>(node);
        if (!object->getClass()->isKindOf(&Hull::classRecord)) {
            continue;
        }
        auto* hull = static_cast<Hull*>(object);
        circles.push_back(circleOf(*hull));
        hulls.push_back(hull);
    }
    builtList = list;
    builtListStamp = list->linkStamp;
    builtChangeCount = changeCount;
    builtRetargetCount = ObjectLink::retargetCount;
}

HullCullIndex::Circle HullCullIndex::circleOf(const Hull& hull) {
    // An infinite reach passes the near test at every finite distance, so a hull without an owner
    // is still visited.
    constexpr Circle EVERYWHERE{V3(), std::numeric_limits<float>::infinity()};
    const ZynObject* owner = hull.getOwner();
    if (!owner) {
        return EVERYWHERE;
    }
    // The query's radius is signed (a mirrored owner counts with its negative scale); its magnitude
    // bounds it either way.
    const float radius = std::fabs(hull.boundingRadius * std::max(owner->scale.x, owner->scale.y));
    // Adding the distance moved lets one circle around the present centre also cover the old one:
    // radius 3 and a move of 2 give a reach of about 5.015.
    const float moved = std::sqrt((owner->boundsCentre - owner->oldBoundsCentre).squaredLength());
    const Circle circle{owner->boundsCentre, (radius + moved) * REACH_SLACK_FACTOR + REACH_SLACK};
    const V3& c = circle.centre;
    // One NaN or infinite part makes the sum non-finite; a NaN left in the circle would fail every
    // comparison and drop the hull from all queries.
    return std::isfinite(c.x + c.y + c.z + circle.reach) ? circle : EVERYWHERE;
}
