#pragma once
#include "util/V3.h"

#include <ryx/platform/D3DXMath.h>

// World points of the playing area on the level map: clamped fractions u (left to right) and v (top to
// bottom), the explored-map cell, and the point on the rotated map sprite.
struct MiniMapProjection {
    static constexpr int COLUMNS = 256;
    static constexpr int ROWS = 192;

    float left;
    float top;
    float right;
    float bottom;

    // 0 for equal bounds.
    float u(float x) const;
    float v(float y) const;
    int column(const V3& world) const;
    int row(const V3& world) const;
    // The point in the sprite's space through its world matrix, truncated to whole units.
    V3 mapPoint(const V3& world, const D3DXMATRIX& spriteMatrix) const;
};
