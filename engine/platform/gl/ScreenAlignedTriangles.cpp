/*
 * Checks a draw's triangles by exact float comparison, stopping at the first that fails; an empty
 * or incomplete order is refused.
 */
#include "ScreenAlignedTriangles.h"

namespace platform {
namespace {

bool takesTwoValues(float a, float b, float c) {
    return a == b || b == c || a == c;
}

bool isScreenAligned(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    // Corners (0,0), (4,0), (0,3) pass; with (4,1) as the second, y takes three values and the
    // test fails.
    return a.w == b.w && a.w == c.w && takesTwoValues(a.x, b.x, c.x) && takesTwoValues(a.y, b.y, c.y);
}

} // namespace

bool areScreenAlignedTriangles(std::span<const BatchVertex> vertices, std::span<const uint32_t> order) {
    if (order.empty() || order.size() % 3 != 0) {
        return false;
    }
    for (size_t i = 0; i < order.size(); i += 3) {
        if (!isScreenAligned(vertices[order[i]], vertices[order[i + 1]], vertices[order[i + 2]])) {
            return false;
        }
    }
    return true;
}

} // namespace platform
