/*
 * Builds, draws and hit-tests the band of triangles that a TerrainDeco strip lays along one
 * terrain row. refresh() reads the terrain's heights and normals, shapes the columns with
 * columnFactor() and shifts the vertices so the mesh is centred on the skin's origin. Drawing and
 * hit tests use that stored mesh and rely on its layout, two vertices per column with the near
 * edge first. A change to the strip or the terrain does not reach the mesh until refresh() or
 * clear() runs.
 */
#include "world/TerrainSkin.h"

#include "core/Context.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "util/MathUtils.h"
#include "world/Terrain.h"
#include "world/TerrainDeco.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint32_t VERTEX_COLOUR = 0xffffffff;
} // namespace

TerrainSkin::TerrainSkin(TerrainDeco* owner) : pTerrainDeco(owner) {}

void TerrainSkin::clear() {
    vertexBuffer.setSize(0);
    width = 0.0f;
    height = 0.0f;
}

// A ramp replaces the taper's factor instead of multiplying it, and where both ramps apply the end
// ramp wins. A single column takes t = 0, which avoids 0 / 0.
float TerrainSkin::columnFactor(int i) const {
    const int flags = pTerrainDeco->skinFlags;
    const int s = pTerrainDeco->segmentCount();
    const float t = s == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(s - 1);
    float k = 1.0f;
    const int taper = flags & (TerrainDeco::TAPER_IN | TerrainDeco::TAPER_OUT);
    if (taper == (TerrainDeco::TAPER_IN | TerrainDeco::TAPER_OUT)) {
        k = std::sin(kPi * t);
    } else if (taper == TerrainDeco::TAPER_IN) {
        k = std::sin(kHalfPi * t);
    } else if (taper == TerrainDeco::TAPER_OUT) {
        k = std::sin(kHalfPi * t + kHalfPi);
    }
    // With 9 columns quarter is 2, so column 0 gets 0, column 1 about 0.71, and column 2 on keeps
    // the taper's factor. Below 4 columns quarter is 0 and neither ramp touches a column, so its
    // divisor is never 0.
    const int quarter = s / 4;
    if ((flags & TerrainDeco::RAMP_START) && i < quarter) {
        k = std::sin(kHalfPi * static_cast<float>(i) / static_cast<float>(quarter));
    }
    // With 9 columns q is 6: column 7 gets 1 - 0.5 * 0.5 = 0.75 and column 8 gets 0.
    const int q = s - quarter - 1;
    if ((flags & TerrainDeco::RAMP_END) && i > q) {
        const float u = static_cast<float>(i - q) / static_cast<float>((s - 1) - q);
        k = 1.0f - u * u;
    }
    return k;
}

// Needs at least one column, a terrain, an image and the image's texture; the caller sees to the
// last three.
void TerrainSkin::refresh() {
    const TerrainDeco& strip = *pTerrainDeco;
    RYX_ASSERT_AS(u"TerrainSkin::refresh", pTerrainDeco->segmentCount() > 0);
    const Terrain& terrain = *strip.getTerrain();
    const Quad& quad = *strip.pSkinRefQuad;
    const int s = strip.segmentCount();
    const int r = strip.row();
    const int flags = strip.skinFlags;
    const auto w = static_cast<int64_t>(terrain.segmentWidth);
    const float textureWidth = static_cast<float>(quad.pTexture->width);
    const float bandHeight = quad.height * strip.skinTexScale.y;
    vertexBuffer.setSize(2 * s);
    Vertex* vertices = vertexBuffer.vertexData.get();
    V3 n{0.0f, 1.0f, 0.0f};
    V3 firstNudge;
    for (int i = 0; i < s; ++i) {
        const int col = strip.skinStartingSegment + i;
        // Columns past either end of the terrain borrow the end column's height and normal, while
        // x below still advances with the unclamped column.
        const int c = std::clamp(col, 0, terrain.segments - 1);
        const float h = terrain.heights[r][c];
        if (!(flags & TerrainDeco::STRAIGHT_UP)) {
            n = terrain.normals[r][c];
        }
        const auto x = static_cast<float>(w * col);
        // Without LOCAL_U the image is fixed to the terrain's column 0, so moving the strip's
        // start does not slide it. With 64-wide columns, a 256-wide texture and scale 1, a strip
        // starting at column 4 begins at u = 1, or at 0 with LOCAL_U.
        const float u = static_cast<float>((flags & TerrainDeco::LOCAL_U) ? w * i : w * col) / textureWidth /
                        strip.skinTexScale.x;
        const float k = columnFactor(i);
        // The factor narrows the band but leaves v alone, so a tapered column squeezes the whole
        // image height instead of cropping it.
        float thickness = bandHeight * k;
        float nearV = quad.vBottom;
        float farV = quad.vTop;
        if (flags & TerrainDeco::FLIP) {
            thickness = -thickness;
            std::swap(nearV, farV);
            // The depth bits count only together with FLIP. The distance between the two rows
            // replaces the thickness, factor included; with REPEAT_DEPTH a depth of 300 and a band
            // of 100 give farV = 3.
            if (flags & TerrainDeco::FULL_DEPTH) {
                thickness = -std::fabs(terrain.heights[0][c] - terrain.heights[1][c]);
                if (flags & TerrainDeco::REPEAT_DEPTH) {
                    farV = std::fabs(thickness) / bandHeight;
                }
            }
        }
        V3 nearPoint{x, h, 0.0f};
        // The offset follows the normal, so on a slope the outer edge also moves sideways.
        V3 farPoint = V3{x, 0.0f, 0.0f} + n * thickness;
        farPoint.y += h;
        // skinNudge fades with the column's factor, skinNudgeAbs shifts every column by the same
        // amount.
        const V3 nudge = n * (strip.skinNudge.y * k + strip.skinNudgeAbs.y);
        nearPoint = nearPoint + nudge;
        farPoint = farPoint + nudge;
        if (i == 0) {
            firstNudge = nudge;
        }
        vertices[2 * i] = {nearPoint.x, nearPoint.y, nearPoint.z, VERTEX_COLOUR, u, nearV};
        vertices[2 * i + 1] = {farPoint.x, farPoint.y, farPoint.z, VERTEX_COLOUR, u, farV};
    }
    float minX = EXTENT_START;
    float minY = EXTENT_START;
    float maxX = -EXTENT_START;
    float maxY = -EXTENT_START;
    for (int v = 0; v < 2 * s; ++v) {
        minX = std::min(minX, vertices[v].x);
        maxX = std::max(maxX, vertices[v].x);
        minY = std::min(minY, vertices[v].y);
        maxY = std::max(maxY, vertices[v].y);
    }
    width = maxX - minX;
    height = maxY - minY;
    const float cx = (minX + maxX) / 2;
    const float cy = (minY + maxY) / 2;
    for (int v = 0; v < 2 * s; ++v) {
        vertices[v].x -= cx;
        vertices[v].y -= cy;
    }
    // Uploaded only after the shift, so the buffer gets the centred positions.
    vertexBuffer.upload();
    // Taking the nudge off again leaves the terrain's own point at the first column, in centred
    // coordinates.
    firstPoint = V3{vertices[0].x, vertices[0].y, vertices[0].z} - firstNudge;
}

bool TerrainSkin::drawRange(float left, float right, int& first, int& count) const {
    Terrain* terrain = pTerrainDeco->getTerrain();
    if (!hasMesh() || !terrain) {
        return false;
    }
    // The start is read from the strip but the column count from the mesh, so they agree only
    // after a refresh(). With start 10, 32 columns and terrain columns 15 to 20 in view, from is 1
    // and to is 14, giving first = 2 and count = 28.
    const int start = pTerrainDeco->skinStartingSegment;
    const int a = terrain->columnAtWorldX(left);
    const int b = terrain->columnAtWorldX(right);
    const int from = std::max(a - start - SPARE_COLUMNS, 0);
    const int to = std::min(b - start + SPARE_COLUMNS, vertexBuffer.vertices / 2 - 1);
    if (from > to) {
        return false;
    }
    first = 2 * from;
    count = 2 * (to - from) + 2;
    return true;
}

void TerrainSkin::draw(Renderable*) {
    const Context* context = ryx->pCurrentContext;
    if (!context || !pTerrainDeco->pSkinRefQuad) {
        return;
    }
    const RectF view = context->pCamera->getViewRect(0.0f);
    int first = 0;
    int count = 0;
    if (drawRange(view.left, view.right, first, count)) {
        vertexBuffer.draw(pTerrainDeco->pSkinRefQuad->pTexture, TRIANGLE_STRIP, first, count);
    }
}

// Leaves both outputs untouched when there are no columns; either pointer may be null.
void TerrainSkin::sampleEdges(float x, float* nearY, float* farY) const {
    const Vertex* v = vertexBuffer.vertexData.get();
    const int s = vertexBuffer.vertices / 2;
    if (s < 1) {
        return;
    }
    int j = 0;
    float f = 0.0f;
    if (s >= 2) {
        const float xFirst = v[0].x;
        const float xLast = v[2 * (s - 1)].x;
        const float t = xFirst == xLast ? 0.0f : (x - xFirst) / (xLast - xFirst);
        // Guesses the column as if they were evenly spaced, then interpolates between the real x
        // of the pair. With 5 columns from -100 to 100, x = 30 gives 2.6, so j = 2 and, between 0
        // and 50, f = 0.6. Capping j at s - 2 keeps the right-hand column inside the mesh.
        const float scaled = static_cast<float>(s - 1) * t;
        if (scaled >= static_cast<float>(s - 2)) {
            j = s - 2;
        } else if (scaled > 0.0f) {
            j = static_cast<int>(scaled);
        }
        const float xa = v[2 * j].x;
        const float xb = v[2 * j + 2].x;
        f = xa == xb ? 0.0f : std::clamp((x - xa) / (xb - xa), 0.0f, 1.0f);
    }
    const int next = s >= 2 ? 2 * j + 2 : 2 * j;
    if (nearY) {
        *nearY = v[2 * j].y + f * (v[next].y - v[2 * j].y);
    }
    if (farY) {
        *farY = v[2 * j + 1].y + f * (v[next + 1].y - v[2 * j + 1].y);
    }
}

bool TerrainSkin::isPointInside(float x, float y, float z) {
    if (!hasMesh() || !Skin::isPointInside(x, y, z)) {
        return false;
    }
    float nearY = 0.0f;
    float farY = 0.0f;
    sampleEdges(x, &nearY, &farY);
    // A flipped band has its far edge below the near one, hence the min and max. The lower bound
    // is excluded, so a column of no thickness is never hit.
    return y > std::min(nearY, farY) && y <= std::max(nearY, farY);
}
