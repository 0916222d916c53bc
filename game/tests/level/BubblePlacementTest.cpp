/*
 * Places speech bubbles by a table of cases and checks the resulting box, its anchor corner and
 * the side of the tail. A placement is built from the free area, the figure and the bubble's size,
 * then asked for a spot given a wanted anchor and the owner's position. The y axis points up, so a
 * box's top is greater than its bottom.
 */
#include "level/BubblePlacement.h"

#include <gtest/gtest.h>

namespace {

// A view of 800 x 480 around the origin with the top 56 units taken, and a figure at the centre.
const RectF FREE_AREA{-396, 184, 396, -236};
const RectF FIGURE{-44, 124, 44, -44};

// The comparisons are strict, so boxes that share an edge do not overlap. A bubble lifted to 124
// rests exactly on the figure's top and has to pass.
bool overlaps(const RectF& a, const RectF& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// Edges count as inside, since a bubble pushed back into the area ends exactly on its border.
bool isInside(const RectF& box, const RectF& area) {
    return box.left >= area.left && box.right <= area.right && box.bottom >= area.bottom &&
           box.top <= area.top;
}

// The tail takes the corner nearer the owner: mirrored puts it at the right, flipped at the top.
TEST(BubblePlacement, BubblesEndInsideTheFreeAreaAndClearOfTheFigureWithTheTailTowardsTheOwner) {
    // The wanted point and bMirrored go into the placement, while anchor, bTailRight and bTailTop
    // are the results expected from it. The owner decides which corner the tail takes.
    struct Row {
        const char* what;
        V3 wanted;
        float width;
        float height;
        bool bMirrored;
        V3 anchor;
        bool bTailRight;
        bool bTailTop;
        V3 owner;
    };
    // A bubble 60 high lifted to 124 ends at 184 and just fits, but one 100 high would reach 224,
    // so it goes beside the figure at 44 + 6 = 50. At the right edge, 350 + 120 = 470 is too far,
    // so the box moves to 276 to 396; the owner at 350 is nearer 396, which puts the tail at the
    // right.
    const Row rows[] = {
        {"free and clear: kept", V3(100, -100, 0), 120, 60, false, V3(100, -100, 0), false, false,
         V3(100, -100, 0)},
        {"mirrored, free and clear: kept", V3(-100, -100, 0), 120, 60, true, V3(-100, -100, 0), true, false,
         V3(-100, -100, 0)},
        {"over the head: lifted above it", V3(36, 100, 0), 120, 60, false, V3(36, 124, 0), false, false,
         V3(36, 100, 0)},
        {"mirrored over the head: lifted", V3(-36, 100, 0), 120, 60, true, V3(-36, 124, 0), true, false,
         V3(-36, 100, 0)},
        {"too tall above: beside the figure", V3(36, 60, 0), 150, 100, false, V3(50, 60, 0), false, false,
         V3(36, 60, 0)},
        {"wanted left of the figure: beside it on the left, tail at the right", V3(-100, 60, 0), 150, 100,
         false, V3(-50, 60, 0), true, false, V3(-100, 60, 0)},
        {"off the top: moved down under the HUD, below the owner: tail up", V3(200, 220, 0), 120, 60, false,
         V3(200, 184, 0), false, true, V3(200, 220, 0)},
        {"off the top, the owner lower: tail down", V3(200, 220, 0), 120, 60, false, V3(200, 124, 0), false,
         false, V3(164, 120, 0)},
        {"off the right edge: moved in, tail at the right", V3(350, -100, 0), 120, 60, false,
         V3(396, -100, 0), true, false, V3(350, -100, 0)},
        {"mirrored off the left edge: moved in, tail at the left", V3(-350, -100, 0), 120, 60, true,
         V3(-396, -100, 0), false, false, V3(-350, -100, 0)},
        {"below the bottom: moved up", V3(100, -260, 0), 120, 60, false, V3(100, -236, 0), false, false,
         V3(100, -260, 0)},
    };
    for (const Row& row : rows) {
        const BubblePlacement placement(FREE_AREA, FIGURE, row.width, row.height, row.bMirrored);
        const BubblePlacement::Spot spot = placement.place(row.wanted, row.owner);
        EXPECT_FLOAT_EQ(spot.anchor.x, row.anchor.x) << row.what;
        EXPECT_FLOAT_EQ(spot.anchor.y, row.anchor.y) << row.what;
        EXPECT_EQ(spot.bMirrored, row.bTailRight) << row.what;
        EXPECT_EQ(spot.bFlipped, row.bTailTop) << row.what;
        // Ties the anchor to the box: it has to be the very corner that the two tail flags name.
        EXPECT_FLOAT_EQ(spot.anchor.x, row.bTailRight ? spot.box.right : spot.box.left) << row.what;
        EXPECT_FLOAT_EQ(spot.anchor.y, row.bTailTop ? spot.box.top : spot.box.bottom) << row.what;
        EXPECT_FLOAT_EQ(spot.box.right - spot.box.left, row.width) << row.what;
        EXPECT_FLOAT_EQ(spot.box.top - spot.box.bottom, row.height) << row.what;
        EXPECT_TRUE(isInside(spot.box, FREE_AREA)) << row.what;
        EXPECT_FALSE(overlaps(spot.box, FIGURE)) << row.what;
    }
}

TEST(BubblePlacement, ABubbleWithNoRoomAnywhereStaysInsideAboveTheFigure) {
    const RectF small{-100, 100, 100, -100};
    const RectF figure{-90, 90, 90, -90};
    const BubblePlacement placement(small, figure, 120, 60, false);
    const BubblePlacement::Spot spot = placement.place(V3(0, 0, 0), V3(0, 0, 0));
    EXPECT_TRUE(isInside(spot.box, small));
    // Above the figure the bubble would need 90 + 60 = 150, and beside it there are 10 units for a
    // width of 120. It is therefore held at the top edge, 100 - 60 = 40, and covers part of the
    // figure, which is why overlap is not checked here.
    EXPECT_FLOAT_EQ(spot.box.bottom, 40);
}

} // namespace
