#include "level/BubblePlacement.h"

#include <algorithm>
#include <array>

BubblePlacement::BubblePlacement(const RectF& freeArea, const RectF& keepClear, float width, float height,
                                 bool bMirrored)
    : freeArea(freeArea), keepClear(keepClear), width(width), height(height), bMirrored(bMirrored) {}

RectF BubblePlacement::bounds(const V3& anchor) const {
    const float left = bMirrored ? anchor.x - width : anchor.x;
    return RectF{left, anchor.y + height, left + width, anchor.y};
}

V3 BubblePlacement::place(const V3& wanted) const {
    const float anchorFromLeft = bMirrored ? width : 0.0f;
    const std::array<V3, 4> candidates = {
        wanted,
        V3(wanted.x, keepClear.top + GAP, wanted.z),
        V3(keepClear.right + GAP + anchorFromLeft, wanted.y, wanted.z),
        V3(keepClear.left - GAP - width + anchorFromLeft, wanted.y, wanted.z),
    };
    for (const V3& candidate : candidates) {
        const V3 inside = moveInside(candidate);
        if (isClear(inside)) {
            return inside;
        }
    }
    return moveInside(candidates[1]);
}

// The left and the top edge win when the bubble is larger than the area.
V3 BubblePlacement::moveInside(V3 anchor) const {
    anchor.x -= std::max(0.0f, bounds(anchor).right - freeArea.right);
    anchor.x += std::max(0.0f, freeArea.left - bounds(anchor).left);
    anchor.y += std::max(0.0f, freeArea.bottom - bounds(anchor).bottom);
    anchor.y -= std::max(0.0f, bounds(anchor).top - freeArea.top);
    return anchor;
}

bool BubblePlacement::isClear(const V3& anchor) const {
    const RectF box = bounds(anchor);
    return box.right <= keepClear.left || box.left >= keepClear.right || box.bottom >= keepClear.top ||
           box.top <= keepClear.bottom;
}
