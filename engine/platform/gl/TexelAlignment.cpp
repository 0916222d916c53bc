#include "TexelAlignment.h"

#include <cmath>

namespace platform {
namespace {

// How far, in texels, a vertex may lie from the texel centre the first one chose; rounding in the
// transforms stays far below it.
constexpr float TOLERANCE = 1.0f / 256.0f;
// How far the vertices' w may differ, relative to the first one's: with one w the texture coordinates
// run linearly over the screen.
constexpr float W_TOLERANCE = 1.0e-5f;

struct TexelOffset {
    float x, y;
};

// Texel position minus Direct3D screen position (pixel centres on whole numbers, y downward).
TexelOffset offsetOf(const BatchVertex& vertex, const D3DVIEWPORT9& viewport, float textureWidth,
                     float textureHeight) {
    const float halfWidth = 0.5f * static_cast<float>(viewport.Width);
    const float halfHeight = 0.5f * static_cast<float>(viewport.Height);
    const float screenX = static_cast<float>(viewport.X) + (vertex.x / vertex.w + 1.0f) * halfWidth;
    const float screenY = static_cast<float>(viewport.Y) + (1.0f - vertex.y / vertex.w) * halfHeight;
    return {vertex.u * textureWidth - screenX, vertex.v * textureHeight - screenY};
}

} // namespace

bool areTexelsOnPixelCentres(std::span<const BatchVertex> vertices, const D3DVIEWPORT9& viewport,
                             uint32_t textureWidth, uint32_t textureHeight) {
    if (vertices.empty() || !(vertices[0].w > 0.0f)) {
        return false;
    }
    const auto width = static_cast<float>(textureWidth);
    const auto height = static_cast<float>(textureHeight);
    const float w = vertices[0].w;
    const TexelOffset first = offsetOf(vertices[0], viewport, width, height);
    // A pixel centre reads a texel centre when the offset is a whole number and a half.
    const TexelOffset centre{std::floor(first.x) + 0.5f, std::floor(first.y) + 0.5f};
    for (const BatchVertex& vertex : vertices) {
        if (!(std::fabs(vertex.w - w) <= W_TOLERANCE * w)) {
            return false;
        }
        const TexelOffset offset = offsetOf(vertex, viewport, width, height);
        if (!(std::fabs(offset.x - centre.x) <= TOLERANCE && std::fabs(offset.y - centre.y) <= TOLERANCE)) {
            return false;
        }
    }
    return true;
}

} // namespace platform
