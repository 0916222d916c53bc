/*
 * Flattens draws of one shared depth to w = 1 in place, leaving other draws untouched.
 */
#include "CommonDepthDivision.h"

#include <algorithm>

namespace platform {

void divideByCommonW(std::span<BatchVertex> vertices) {
    if (vertices.empty()) {
        return;
    }
    const float w = vertices[0].w;
    // Written as a negation so that NaN is refused as well.
    if (!(w > 0.0f) || w == 1.0f ||
        !std::all_of(vertices.begin(), vertices.end(), [w](const BatchVertex& vertex) { return vertex.w == w; })) {
        return;
    }
    for (BatchVertex& vertex : vertices) {
        vertex.x /= w;
        vertex.y /= w;
        vertex.z /= w;
        vertex.w = 1.0f;
    }
}

} // namespace platform
