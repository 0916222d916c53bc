/*
 * Runs areScreenAlignedTriangles over a table of small indexed triangle lists and compares its
 * answer with the expected one. The vertices are given as x, y and w, and the order lists index
 * them three at a time.
 */
#include "platform/gl/ScreenAlignedTriangles.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::areScreenAlignedTriangles;
using platform::BatchVertex;

BatchVertex at(float x, float y, float w = 1.0f) {
    return {x, y, 0.0f, w, 0.0f, 0.0f, 0u, 0u, {}, {}};
}

TEST(ScreenAlignedTrianglesTest, OnlyHalvesOfScreenAlignedRectanglesWithOneWCount) {
    struct Case {
        const char* name;
        std::vector<BatchVertex> vertices;
        std::vector<uint32_t> order;
        bool bExpected;
    };
    // Corners run top left, top right, bottom left, bottom right, so the order 0, 1, 2, 2, 1, 3
    // makes two halves sharing the diagonal from 1 to 2.
    const std::vector<BatchVertex> rectangle{at(-0.5f, 0.5f), at(0.25f, 0.5f), at(-0.5f, -0.75f),
                                             at(0.25f, -0.75f)};
    // At w 2 the corner (-1, 1) divides to (-0.5, 0.5), the same rectangle as the first. The
    // turned square's triangles each have only one upright side. A single turned triangle refuses
    // the whole list, and an empty order is false even though vertices are given.
    const Case cases[] = {
        {"a rectangle as two triangles", rectangle, {0, 1, 2, 2, 1, 3}, true},
        {"a rectangle at one w other than 1",
         {at(-1.0f, 1.0f, 2.0f), at(0.5f, 1.0f, 2.0f), at(-1.0f, -1.5f, 2.0f), at(0.5f, -1.5f, 2.0f)},
         {0, 1, 2, 2, 1, 3},
         true},
        {"a turned square",
         {at(0.0f, 0.5f), at(0.5f, 0.0f), at(0.0f, -0.5f), at(-0.5f, 0.0f)},
         {0, 1, 2, 0, 2, 3},
         false},
        {"one turned triangle after a rectangle",
         {at(-0.5f, 0.5f), at(0.25f, 0.5f), at(-0.5f, -0.75f), at(0.25f, -0.75f), at(0.0f, 0.1f),
          at(0.3f, 0.2f), at(0.1f, 0.4f)},
         {0, 1, 2, 2, 1, 3, 4, 5, 6},
         false},
        {"corners at different w",
         {at(-0.5f, 0.5f), at(0.25f, 0.5f, 2.0f), at(-0.5f, -0.75f), at(0.25f, -0.75f)},
         {0, 1, 2, 2, 1, 3},
         false},
        {"no triangles", rectangle, {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(areScreenAlignedTriangles(c.vertices, c.order), c.bExpected) << c.name;
    }
}

} // namespace
