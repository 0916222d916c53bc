#include "level/BubblePlacement.h"

#include <gtest/gtest.h>

namespace {

// A view of 800 x 480 around the origin with the top 56 units taken, and a figure at the centre.
const RectF FREE_AREA{-396, 184, 396, -236};
const RectF FIGURE{-44, 124, 44, -44};

bool overlaps(const RectF& a, const RectF& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

bool isInside(const RectF& box, const RectF& area) {
    return box.left >= area.left && box.right <= area.right && box.bottom >= area.bottom && box.top <= area.top;
}

TEST(BubblePlacement, BubblesEndInsideTheFreeAreaAndClearOfTheFigure) {
    struct Row {
        const char* what;
        V3 wanted;
        float width;
        float height;
        bool bMirrored;
        V3 expected;
    };
    const Row rows[] = {
        {"free and clear: kept", V3(100, -100, 0), 120, 60, false, V3(100, -100, 0)},
        {"over the head: lifted above it", V3(36, 100, 0), 120, 60, false, V3(36, 124, 0)},
        {"mirrored over the head: lifted", V3(-36, 100, 0), 120, 60, true, V3(-36, 124, 0)},
        {"too tall above: beside the figure", V3(36, 60, 0), 150, 100, false, V3(50, 60, 0)},
        {"off the top: moved down under the HUD", V3(200, 220, 0), 120, 60, false, V3(200, 124, 0)},
        {"off the right edge: moved in", V3(350, -100, 0), 120, 60, false, V3(276, -100, 0)},
        {"mirrored off the left edge: moved in", V3(-350, -100, 0), 120, 60, true, V3(-276, -100, 0)},
        {"below the bottom: moved up", V3(100, -260, 0), 120, 60, false, V3(100, -236, 0)},
    };
    for (const Row& row : rows) {
        const BubblePlacement placement(FREE_AREA, FIGURE, row.width, row.height, row.bMirrored);
        const V3 placed = placement.place(row.wanted);
        EXPECT_FLOAT_EQ(placed.x, row.expected.x) << row.what;
        EXPECT_FLOAT_EQ(placed.y, row.expected.y) << row.what;
        EXPECT_TRUE(isInside(placement.bounds(placed), FREE_AREA)) << row.what;
        EXPECT_FALSE(overlaps(placement.bounds(placed), FIGURE)) << row.what;
    }
}

TEST(BubblePlacement, ABubbleWithNoRoomAnywhereStaysInsideAboveTheFigure) {
    const RectF small{-100, 100, 100, -100};
    const RectF figure{-90, 90, 90, -90};
    const BubblePlacement placement(small, figure, 120, 60, false);
    const V3 placed = placement.place(V3(0, 0, 0));
    EXPECT_TRUE(isInside(placement.bounds(placed), small));
    EXPECT_FLOAT_EQ(placed.y, 40);
}

} // namespace
