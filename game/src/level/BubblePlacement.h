#pragma once
#include "render/RectF.h"
#include "util/V3.h"

// Where a speech bubble goes so that it lies wholly inside the free part of the view and clear of the
// figure it must not hide: the wanted place when that works, else above the figure, else beside it on
// either side, each moved into the free part. Rectangles have y upward.
class BubblePlacement {
  public:
    static constexpr float GAP = 6.0f;

    // The bubble is width x height with its anchor at the bottom left corner, or at the bottom right
    // corner when it is mirrored.
    BubblePlacement(const RectF& freeArea, const RectF& keepClear, float width, float height, bool bMirrored);

    // The anchor to use instead of the wanted one.
    V3 place(const V3& wanted) const;
    // The bubble's rectangle with its anchor there.
    RectF bounds(const V3& anchor) const;

  private:
    V3 moveInside(V3 anchor) const;
    bool isClear(const V3& anchor) const;

    RectF freeArea;
    RectF keepClear;
    float width;
    float height;
    bool bMirrored;
};
