/*
 * Works out a bubble's place by trying four anchors in a fixed order, shifting each into the free
 * area before testing it, so a candidate that the shift pushes back onto the figure is rejected.
 * The constructor's mirroring only tells which corner an anchor means; the tail corner in the
 * result is chosen afresh from the owner's position.
 */
#include "level/BubblePlacement.h"

#include <algorithm>
#include <array>
#include <cmath>

BubblePlacement::BubblePlacement(const RectF& freeArea, const RectF& keepClear, float width, float height,
                                 bool bMirrored)
    : freeArea(freeArea), keepClear(keepClear), width(width), height(height), bMirrored(bMirrored) {}

RectF BubblePlacement::bounds(const V3& anchor) const {
    const float left = bMirrored ? anchor.x - width : anchor.x;
    return RectF{left, anchor.y + height, left + width, anchor.y};
}

BubblePlacement::Spot BubblePlacement::place(const V3& wanted, const V3& owner) const {
    const float anchorFromLeft = bMirrored ? width : 0.0f;
    // Offsets by the anchor's distance from the left edge, so the gap holds for either mirroring:
    // with keepClear.right 50, width 100 and mirroring, the anchor is 156 and the box starts at
    // 56.
    const V3 right(keepClear.right + GAP + anchorFromLeft, wanted.y, wanted.z);
    const V3 left(keepClear.left - GAP - width + anchorFromLeft, wanted.y, wanted.z);
    const bool bWantedLeft = wanted.x < (keepClear.left + keepClear.right) / 2;
    const std::array<V3, 4> candidates = {
        wanted,
        V3(wanted.x, keepClear.top + GAP, wanted.z),
        bWantedLeft ? left : right,
        bWantedLeft ? right : left,
    };
    for (const V3& candidate : candidates) {
        const V3 inside = moveInside(candidate);
        if (isClear(inside)) {
            return tailTowards(inside, owner);
        }
    }
    // When all four overlap the figure, the place above it is used all the same; lying inside the
    // free area ranks higher than clearing the figure.
    return tailTowards(moveInside(candidates[1]), owner);
}

// The left and the top edge win when the bubble is larger than the area.
V3 BubblePlacement::moveInside(V3 anchor) const {
    // Each step measures the already shifted anchor, so the later step of a pair prevails. For an
    // area from 0 to 100, width 120 and a box starting at 10, x drops by 30 to -20, then rises by
    // 20 to 0.
    anchor.x -= std::max(0.0f, bounds(anchor).right - freeArea.right);
    anchor.x += std::max(0.0f, freeArea.left - bounds(anchor).left);
    anchor.y += std::max(0.0f, freeArea.bottom - bounds(anchor).bottom);
    anchor.y -= std::max(0.0f, bounds(anchor).top - freeArea.top);
    return anchor;
}

bool BubblePlacement::isClear(const V3& anchor) const {
    const RectF box = bounds(anchor);
    // Edges that merely touch count as clear.
    return box.right <= keepClear.left || box.left >= keepClear.right || box.bottom >= keepClear.top ||
           box.top <= keepClear.bottom;
}

BubblePlacement::Spot BubblePlacement::tailTowards(const V3& anchor, const V3& owner) const {
    const RectF box = bounds(anchor);
    Spot spot;
    spot.box = box;
    // On a tie the strict comparison leaves the tail at the left.
    spot.bMirrored = std::abs(owner.x - box.right) < std::abs(owner.x - box.left);
    spot.bFlipped = owner.y > box.top;
    spot.anchor = V3(spot.bMirrored ? box.right : box.left, spot.bFlipped ? box.top : box.bottom, anchor.z);
    return spot;
}
