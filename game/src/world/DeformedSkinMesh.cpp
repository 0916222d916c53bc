/*
 * Bends an image along a path as pairs of vertices set across the curve. setSegments sizes the
 * array, setRefQuad writes colours and texture coordinates, and rebuild writes positions and the
 * extent. A change of the path's shape needs rebuild alone, but a new section count shifts the
 * shares that the texture coordinates come from, so setRefQuad has to follow it.
 */
#include "world/DeformedSkinMesh.h"

#include "core/Logger.h"
#include "render/Renderable.h"
#include "render/Texture.h"
#include "util/MathUtils.h"
#include "world/BezierPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

DeformedSkinMesh::DeformedSkinMesh(BezierPath* path) : pPath(path) {
    setSegments(DEFAULT_SEGMENTS);
    rebuild();
}

void DeformedSkinMesh::setSegments(int32_t segments) {
    deformSegments = segments;
    // Twice the count must fit an int32_t, so 1073741823 is the highest accepted.
    if (segments > std::numeric_limits<int32_t>::max() / 2) {
        RYX_LOG(u"A skinned path of %d sections has no vertex count: its mesh stays empty.", segments);
        vertexBuffer.setSize(0);
        return;
    }
    vertexBuffer.setSize(2 * std::max(segments, 0));
}

float DeformedSkinMesh::shareAt(int i) const {
    const int last = deformSegments - 1;
    // With 8 sections, section 0 gives 0, section 3 gives 3/7 and section 7 gives 1. A single
    // section would divide by zero and counts as the start.
    return last == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(last);
}

void DeformedSkinMesh::draw(Renderable* owner) {
    if (deformSegments < 2 || vertexBuffer.vertices < 2 * deformSegments) {
        return;
    }
    vertexBuffer.vertexData[0].diffuse = owner->color;
    vertexBuffer.draw(pTexture, PRIMITIVE_TRIANGLESTRIP, 0, -1);
}

void DeformedSkinMesh::sizeFromTexture() {
    if (!pTexture) {
        return;
    }
    width = (uRight - uLeft) * static_cast<float>(pTexture->width);
    // The absolute value keeps the height positive when the image is flipped vertically; the width
    // keeps the sign of its range.
    height = std::fabs(vTop - vBottom) * static_cast<float>(pTexture->height);
}

void DeformedSkinMesh::setRefQuad(Quad* quad) {
    pRefQuad = quad;
    if (!pRefQuad) {
        return;
    }
    pTexture = pRefQuad->pTexture;
    uLeft = 0.0f;
    vTop = 0.0f;
    uRight = 1.0f;
    vBottom = 1.0f;
    sizeFromTexture();
    uLeft = pRefQuad->uLeft;
    vTop = pRefQuad->vTop;
    uRight = pRefQuad->uRight;
    vBottom = pRefQuad->vBottom;
    sizeFromTexture();
    const float repeats = pPath->totalLength / pRefQuad->width;
    Vertex* v = vertexBuffer.vertexData.get();
    for (int i = 0; 2 * i + 1 < vertexBuffer.vertices; ++i) {
        const float a = shareAt(i);
        // Both mappings run backwards along the path. A path of 640 with an image 128 wide has 5
        // repeats: u is 5 at the start, 2.5 halfway and 0 at the end. Otherwise u goes from uRight
        // to uLeft once.
        const float u = bSkinMap1to1 ? repeats * (1.0f - a) : uRight + (uLeft - uRight) * a;
        v[2 * i] = {v[2 * i].x, v[2 * i].y, v[2 * i].z, VERTEX_COLOUR, u, vTop};
        v[2 * i + 1] = {v[2 * i + 1].x, v[2 * i + 1].y, v[2 * i + 1].z, VERTEX_COLOUR, u, vBottom};
    }
    rebuild();
}

void DeformedSkinMesh::rebuild() {
    // evaluateL asserts on a path without segments, so this test has to come first.
    if (!pRefQuad || !pPath->hasSegment()) {
        return;
    }
    float maxX = 0.0f;
    float maxY = 0.0f;
    Vertex* v = vertexBuffer.vertexData.get();
    for (int i = 0; 2 * i + 1 < vertexBuffer.vertices; ++i) {
        const float a = shareAt(i);
        // With a bulge of 0.5 the factor is 0.5 at both ends and 1 in the middle; with 0 it is 1
        // throughout.
        const float f = std::sin(kPi * a) * skinBulge + (1.0f - skinBulge);
        const float thickness = f * skinThicknessScale;
        V3 p;
        float angle = 0.0f;
        pPath->evaluateL(p, pPath->totalLength * a, &angle);
        const V3 normal{std::cos(angle + kPi / 2), std::sin(angle + kPi / 2), 0.0f};
        const float across = pRefQuad->height * thickness;
        // For 40 across, an offset of 0.5 puts both edges 20 from the curve; 0 leaves this edge on
        // the curve and the other 40 away.
        const V3 near = p + normal * (across * skinOffcenter);
        const V3 far = p - normal * (across * (1.0f - skinOffcenter));
        v[2 * i].x = near.x;
        v[2 * i].y = near.y;
        v[2 * i].z = near.z;
        v[2 * i + 1].x = far.x;
        v[2 * i + 1].y = far.y;
        v[2 * i + 1].z = far.z;
        maxX = std::max(maxX, std::fabs(p.x));
        maxY = std::max(maxY, std::fabs(p.y));
    }
    // The extent is symmetric about the local origin: a farthest x of 100 and an image 40 high at
    // scale 1 give a width of 240.
    const float halfThickness = skinThicknessScale * pRefQuad->height * 0.5f;
    width = 2.0f * (maxX + halfThickness);
    height = 2.0f * (maxY + halfThickness);
    if (vertexBuffer.vertices > 0) {
        vertexBuffer.upload();
    }
}

bool DeformedSkinMesh::isPointInside(float x, float y, float z) {
    if (!pRefQuad || !Skin::isPointInside(x, y, z)) {
        return false;
    }
    const float r = pRefQuad->height * skinThicknessScale * 0.5f;
    const V3 point{x, y, z};
    const Vertex* v = vertexBuffer.vertexData.get();
    for (int i = 0; 2 * i + 1 < vertexBuffer.vertices; ++i) {
        // Measured from the midpoint of the two edges, so an off-centre strip is tested around
        // itself and not around the curve.
        const V3 middle{(v[2 * i].x + v[2 * i + 1].x) * 0.5f, (v[2 * i].y + v[2 * i + 1].y) * 0.5f,
                        (v[2 * i].z + v[2 * i + 1].z) * 0.5f};
        if ((point - middle).squaredLength() < r * r) {
            return true;
        }
    }
    return false;
}
