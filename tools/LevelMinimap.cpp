/*
 * Draws a small picture of a level from its geometry. The render function first gathers the hulls
 * as world-space outlines, then picks a colour for each pixel by testing the point at its centre
 * against terrain, closed outlines and areas. Open outlines have no inside, so they are drawn as
 * lines over the finished picture. Grid converts between pixels and world points in both
 * directions and keeps the two passes aligned.
 */
#include "LevelMinimap.h"

#include "image/MemoryImageFile.h"
#include "level/GameController.h"
#include "object/ChildIterator.h"
#include "world/Area.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/HullVertex.h"
#include "world/Terrain.h"
#include "world/ZynObject.h"

#include <ryx/platform/D3DXMath.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace levelminimap {

namespace {

struct Segment {
    V3 a;
    V3 b;
};

struct Outline {
    std::vector<Segment> segments;
    bool bClosed = false;
};

V3 toWorld(const V3& local, const D3DXMATRIX& xform) {
    D3DXVECTOR3 v{local.x, local.y, local.z};
    // Treats the point as having w = 1, so the matrix's translation applies as well. Input and
    // output may be the same vector.
    D3DXVec3TransformCoord(&v, &v, &xform);
    return {v.x, v.y, v.z};
}

// Every hull of the level in world space; a hull is closed when its segments come back to its first
// point.
std::vector<Outline> outlines(GameController& controller) {
    std::vector<Outline> result;
    for (ChildIterator it(controller.hullList, 0); !it.bDone; it.next()) {
        auto* hull = static_cast<Hull*>(it.current);
        ZynObject* owner = hull->getOwner();
        // Terrain is left out here because insideTerrain tests it by its rows. Hulls without an
        // owner have no matrix to place them, and those without segments have nothing to draw.
        if (!owner || owner->getClass()->isKindOf(&Terrain::classRecord) || hull->countSegments() == 0) {
            continue;
        }
        Outline outline;
        for (ChildIterator segment(&hull->segments, 0); !segment.bDone; segment.next()) {
            auto* edge = static_cast<HullSegment*>(segment.current);
            // A segment lacking an end point is left out of the outline, though countSegments
            // below may still count it.
            if (edge->getV1() && edge->getV2()) {
                outline.segments.push_back({toWorld(edge->getV1()->vertex, owner->xform),
                                            toWorld(edge->getV2()->vertex, owner->xform)});
            }
        }
        // A loop has as many segments as vertices, an open chain one fewer: a square has 4 and 4,
        // while a chain through 4 points has 3 segments.
        outline.bClosed = hull->countVertices() >= 3 && hull->countSegments() >= hull->countVertices();
        result.push_back(outline);
    }
    return result;
}

// Even-odd test: counts the edges crossed by a ray going right from the point. For a square from 0
// to 2 and the point (1, 1), only the edge at x = 2 is crossed, so the point is inside.
bool insideOutline(const Outline& outline, float x, float y) {
    bool bInside = false;
    for (const Segment& s : outline.segments) {
        // One end counts as above and the other as not above, so a corner shared by two edges
        // isn't counted twice. Level edges never pass, which keeps the divisor below from being
        // zero.
        if ((s.a.y > y) != (s.b.y > y)) {
            const float crossing = s.a.x + (y - s.a.y) * (s.b.x - s.a.x) / (s.b.y - s.a.y);
            if (crossing > x) {
                bInside = !bInside;
            }
        }
    }
    return bInside;
}

// Between the terrain's rows at the world point (position only, as the terrain's own height look-up).
bool insideTerrain(const Terrain& terrain, float x, float y) {
    if (!terrain.isIndexed()) {
        return false;
    }
    const float localX = x - terrain.position.x;
    const float localY = y - terrain.position.y;
    const float first = terrain.columnX(0);
    const float last = terrain.columnX(terrain.segments - 1);
    if (localX < first || localX > last || terrain.segments < 2) {
        return false;
    }
    // Held to the last but one column so that column + 1 exists. With 10 columns, a point on the
    // last edge uses columns 8 and 9.
    const int column = std::min(terrain.columnAtLocalX(localX), terrain.segments - 2);
    const float t = (localX - terrain.columnX(column)) / static_cast<float>(terrain.segmentWidth);
    const auto height = [&](int row) {
        return terrain.getPoint(row, column).y * (1.0f - t) + terrain.getPoint(row, column + 1).y * t;
    };
    // Row 0 is the upper edge and row 1 the lower one; points exactly on either count as inside.
    return localY <= height(0) && localY >= height(1);
}

struct Grid {
    float left;
    float top;
    float right;
    float bottom;

    V3 worldAt(int c, int r) const {
        // The half moves the sample to the middle of the pixel. World y grows upwards and rows
        // grow downwards, so row 0 lies just below the top.
        return {left + (static_cast<float>(c) + 0.5f) * (right - left) / WIDTH,
                top - (static_cast<float>(r) + 0.5f) * (top - bottom) / HEIGHT, 0.0f};
    }
    // The inverse of worldAt, so a pixel's centre maps back to its whole number. With left at 0
    // and a width of WIDTH units, column 0 is sampled at x = 0.5, and 0.5 gives column 0 again.
    float column(float x) const { return (x - left) / (right - left) * WIDTH - 0.5f; }
    float row(float y) const { return (top - y) / (top - bottom) * HEIGHT - 0.5f; }
};

void drawLine(MemoryImageFile& image, const Grid& grid, const Segment& segment) {
    const float c0 = grid.column(segment.a.x);
    const float r0 = grid.row(segment.a.y);
    const float c1 = grid.column(segment.b.x);
    const float r1 = grid.row(segment.b.y);
    // Steps follow the longer axis, so neighbouring samples are less than a pixel apart and the
    // line has no gaps. Going 3.5 columns along one row gives 4 + 1 = 5 steps of 0.7. The added 1
    // also avoids dividing by zero for a segment of no length.
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(c1 - c0), std::fabs(r1 - r0)))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const int c = static_cast<int>(std::lround(c0 + (c1 - c0) * t));
        const int r = static_cast<int>(std::lround(r0 + (r1 - r0) * t));
        // Clipped pixel by pixel, so a line that leaves the picture still shows the part within
        // it.
        if (c >= 0 && c < WIDTH && r >= 0 && r < HEIGHT) {
            image.pixel(c, r) = LINE;
        }
    }
}

// Solid ground wins over areas, so both ground tests return at once and the areas are looked at
// only for points in the open.
UColor colourAt(GameController& controller, const std::vector<Outline>& shapes, const V3& point) {
    for (ChildIterator it(controller.objectList, 0); !it.bDone; it.next()) {
        if (it.current->getClass()->isKindOf(&Terrain::classRecord) &&
            insideTerrain(*static_cast<Terrain*>(it.current), point.x, point.y)) {
            return GROUND;
        }
    }
    for (const Outline& outline : shapes) {
        if (outline.bClosed && insideOutline(outline, point.x, point.y)) {
            return GROUND;
        }
    }
    UColor colour = SKY;
    // There is no early exit, so where areas overlap the last one in the list gives the colour.
    for (ChildIterator it(controller.dangerAreaList, 0); !it.bDone; it.next()) {
        auto* area = static_cast<Area*>(it.current);
        if (area->getClass()->isKindOf(&Area::classRecord) &&
            area->containsPoint(point.x, point.y, point.z)) {
            // Types outside the table take its nearest end: -1 uses entry 0 and 9 uses entry 5.
            colour = AREA_COLOURS[static_cast<size_t>(std::clamp(area->areaType, 0, 5))];
        }
    }
    return colour;
}

} // namespace

std::unique_ptr<MemoryImageFile> render(GameController& controller) {
    auto image = std::make_unique<MemoryImageFile>(WIDTH, HEIGHT);
    const auto& area = controller.playingArea;
    // The playing area is stretched over the whole picture, each axis with its own scale.
    const Grid grid{area.left, area.top, area.right, area.bottom};
    const std::vector<Outline> shapes = outlines(controller);
    for (int r = 0; r < HEIGHT; ++r) {
        for (int c = 0; c < WIDTH; ++c) {
            image->pixel(c, r) = colourAt(controller, shapes, grid.worldAt(c, r));
        }
    }
    // Has to follow the fill, which sets all pixels and would wipe out the lines.
    for (const Outline& outline : shapes) {
        if (!outline.bClosed) {
            for (const Segment& segment : outline.segments) {
                drawLine(*image, grid, segment);
            }
        }
    }
    return image;
}

} // namespace levelminimap
