/*
 * Turns world positions into clamped fractions of the playing area, and those into explored-map
 * cells or points on the map sprite.
 */
#include "level/MiniMapProjection.h"

#include <algorithm>
#include <cmath>

namespace {
// Also works for descending bounds because the signs cancel: 250 between 500 and -500 gives -250 /
// -1000 = 0.25. Equal bounds would divide by zero.
float clampedFraction(float value, float from, float to) {
    if (from == to) {
        return 0.0f;
    }
    return std::clamp((value - from) / (to - from), 0.0f, 1.0f);
}
} // namespace

float MiniMapProjection::u(float x) const {
    return clampedFraction(x, left, right);
}

float MiniMapProjection::v(float y) const {
    return clampedFraction(y, top, bottom);
}

// Scaling by 255 rather than 256 keeps u = 1 in the last column, 255.
int MiniMapProjection::column(const V3& world) const {
    return static_cast<int>(static_cast<float>(COLUMNS - 1) * u(world.x));
}

int MiniMapProjection::row(const V3& world) const {
    return static_cast<int>(static_cast<float>(ROWS - 1) * v(world.y));
}

V3 MiniMapProjection::mapPoint(const V3& world, const D3DXMATRIX& spriteMatrix) const {
    // Sprite space has its origin in the centre and y upwards, hence the flipped v: u = 0.25 and v
    // = 0.5 give (-64, 0).
    const D3DXVECTOR3 local{static_cast<float>(COLUMNS) * u(world.x) - COLUMNS / 2,
                            ROWS / 2 - static_cast<float>(ROWS) * v(world.y), 0.0f};
    D3DXVECTOR3 placed;
    D3DXVec3TransformCoord(&placed, &local, &spriteMatrix);
    return V3(std::trunc(placed.x), std::trunc(placed.y), placed.z);
}
