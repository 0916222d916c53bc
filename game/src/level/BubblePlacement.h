#pragma once
#include "render/RectF.h"
#include "util/V3.h"

// Where a speech bubble goes so that it lies wholly inside the free part of the view and clear of the
// figure it must not hide: the wanted place when that works, else above the figure, else beside it,
// first on the side of the wanted place, each moved into the free part. The tail then takes the bottom
// corner nearer the bubble's owner, or a top corner when the bubble ends wholly below the owner, so that
// it still points at the owner. Rectangles have y upward.
class BubblePlacement {
  public:
    static constexpr float GAP = 6.0f;

    // The bubble's rectangle, its anchor (the tail's corner) and how its frame is turned to put the
    // tail there: mirrored puts the tail at the right, flipped puts it at the top.
    struct Spot {
        RectF box;
        V3 anchor;
        bool bMirrored;
        bool bFlipped;
    };

    // The bubble is width x height with its anchor at the bottom left corner, or at the bottom right
    // corner when it is mirrored.
    BubblePlacement(const RectF& freeArea, const RectF& keepClear, float width, float height, bool bMirrored);

    // Where the bubble goes instead of the wanted anchor, and where its tail is to point at the owner.
    Spot place(const V3& wanted, const V3& owner) const;
    // The bubble's rectangle with its anchor there, as given to the constructor.
    RectF bounds(const V3& anchor) const;

  private:
    V3 moveInside(V3 anchor) const;
    bool isClear(const V3& anchor) const;
    Spot tailTowards(const V3& anchor, const V3& owner) const;

    RectF freeArea;
    RectF keepClear;
    float width;
    float height;
    bool bMirrored;
};
