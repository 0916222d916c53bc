/*
 * Bends a textured strip of vertex pairs round a circular arc and converts points between the flat
 * and the bent shape. sizeFromTexture derives the size and texture coordinates and then has
 * buildMesh place the pairs; setBend changes the angle and redoes the positions only. Mesh and
 * point mapping follow the same arc, whose centre line keeps the strip's length, so width,
 * halfLength and radius must be current before points are mapped.
 */
#include "render/ArcBentSprite.h"

#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "render/Texture.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float HALF_PI = 1.5707964f;
constexpr float STRAIGHT_BEND = 0.001f;

bool isStraight(float angle) { return std::fabs(angle) < STRAIGHT_BEND; }

} // namespace

float ArcBentSprite::pairPosition(int32_t i) const {
    // segments counts vertex pairs, so 3 gives 0, 0.5 and 1; a single pair would divide by zero.
    return segments == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(segments - 1);
}

void ArcBentSprite::resizeStrip() {
    RYX_ASSERT(segments >= 1);
    vertexBuffer.setSize(2 * segments);
    for (int32_t i = 0; i < 2 * segments; ++i) {
        vertexBuffer.vertexData[static_cast<size_t>(i)] = {0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
    }
}

void ArcBentSprite::rebuildStrip() {
    resizeStrip();
    sizeFromTexture();
}

void ArcBentSprite::sizeFromTexture() {
    if (!pTexture) {
        return;
    }
    // segments may have changed since the strip was built, and the loops below write 2 * segments
    // vertices.
    if (vertexBuffer.vertices != 2 * segments) {
        resizeStrip();
    }
    const float du = uRight - uLeft;
    const float dv = std::fabs(vTop - vBottom);
    Vertex* v = vertexBuffer.vertexData.get();
    if (!bTextureRotated) {
        width = du * static_cast<float>(pTexture->width);
        height = dv * static_cast<float>(pTexture->height);
        for (int32_t i = 0; i < segments; ++i) {
            const float u = uRight + (uLeft - uRight) * pairPosition(i);
            v[2 * i].u = v[2 * i + 1].u = u;
            v[2 * i].v = vTop;
            v[2 * i + 1].v = vBottom;
        }
    } else {
        // On a turned texture the strip's length runs along v, so the texture's height gives the
        // width.
        width = dv * static_cast<float>(pTexture->height);
        height = du * static_cast<float>(pTexture->width);
        for (int32_t i = 0; i < segments; ++i) {
            const float along = vTop + (vBottom - vTop) * pairPosition(i);
            v[2 * i].v = v[2 * i + 1].v = along;
            v[2 * i].u = uLeft;
            v[2 * i + 1].u = uRight;
        }
    }
    halfLength = width / 2;
    halfWidth = height / 2;
    buildMesh();
}

void ArcBentSprite::buildMesh() {
    Vertex* v = vertexBuffer.vertexData.get();
    if (isStraight(bend)) {
        for (int32_t i = 0; i < segments; ++i) {
            const float x = halfLength - 2 * halfLength * pairPosition(i);
            v[2 * i].x = v[2 * i + 1].x = x;
            v[2 * i].y = halfWidth;
            v[2 * i + 1].y = -halfWidth;
        }
    } else {
        // The arc length is the width: 100 bent by 2 radians gives radius 50. A negative bend
        // gives a negative radius, which curls the strip the other way.
        radius = width / bend;
        for (int32_t i = 0; i < segments; ++i) {
            // The left end gets angle -HALF_PI, where x is -halfLength and y is plus or minus
            // halfWidth whatever the bend.
            const float a = bend * (1 - pairPosition(i)) - HALF_PI;
            const float inner = radius - halfWidth;
            const float outer = radius + halfWidth;
            v[2 * i].x = inner * std::cos(a) - halfLength;
            v[2 * i].y = radius + inner * std::sin(a);
            v[2 * i + 1].x = outer * std::cos(a) - halfLength;
            v[2 * i + 1].y = radius + outer * std::sin(a);
        }
    }
    vertexBuffer.upload();
}

void ArcBentSprite::setBend(float angle) {
    if (isStraight(angle)) {
        angle = 0.0f;
    }
    // Runs before the equality test, so a call that changes nothing still takes the frame's
    // snapshot.
    if (snapshotFrame < ryx->frameCounter) {
        snapshotFrame = ryx->frameCounter;
        previousBend = bend;
        previousRadius = radius;
    }
    if (angle == bend) {
        return;
    }
    bend = angle;
    buildMesh();
}

V3 ArcBentSprite::map(V3 p, float arcBend, float arcRadius) const {
    if (isStraight(arcBend) || std::fabs(width) < 0.0001f) {
        return p;
    }
    const float t = (p.x + halfLength) / (2 * halfLength);
    const float a = arcBend * t - HALF_PI;
    const float r = arcRadius - p.y;
    return {r * std::cos(a) - halfLength, arcRadius + r * std::sin(a), 0.0f};
}

V3 ArcBentSprite::unmap(V3 p, float arcBend, float arcRadius) const {
    if (isStraight(arcBend)) {
        return p;
    }
    const float dx = p.x + halfLength;
    const float dy = p.y - arcRadius;
    const float d = std::sqrt(dx * dx + dy * dy);
    const float phi = std::atan2(dy, dx);
    // With a negative bend the radius is negative too and the point lies opposite its arc angle,
    // so atan2 is off by pi; the other sign takes that out.
    const float t = arcBend >= 0 ? (phi + HALF_PI) / arcBend : (phi - HALF_PI) / arcBend;
    const float y = arcBend >= 0 ? arcRadius - d : arcRadius + d;
    return {-halfLength + 2 * halfLength * t, y, p.z};
}

V3 ArcBentSprite::mapPoint(V3 p) { return map(p, bend, radius); }

V3 ArcBentSprite::unmapPoint(V3 p) { return unmap(p, bend, radius); }

V3 ArcBentSprite::mapPointOld(V3 p) { return map(p, previousBend, previousRadius); }

V3 ArcBentSprite::unmapPointOld(V3 p) {
    if (snapshotFrame != ryx->frameCounter) {
        return unmapPoint(p);
    }
    return unmap(p, previousBend, previousRadius);
}

V3 ArcBentSprite::getCorner() {
    // The height is that of a half circle: bend pi gives radius width / pi, and the far end rises
    // to twice that plus halfWidth.
    return {-halfLength, halfWidth + 2 * width / std::numbers::pi_v<float>, 0.0f};
}
