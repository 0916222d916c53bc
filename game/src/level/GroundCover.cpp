/*
 * Works out which screen rows opaque terrain will overwrite, so that what is drawn earlier can
 * leave them out. measure() splits the viewport into pixel columns, projects each qualifying
 * strip, keeps one covered interval per column and merges neighbours into bands. drawAround()
 * later reads those bands together with the viewport stored beside them and repeats the caller's
 * draw for each uncovered rectangle. The bands hold only for the camera, viewport and strips they
 * were measured from, so measure() has to run again before drawing once those change. Until it has
 * run, drawing is simply not restricted.
 */
#include "level/GroundCover.h"

#include "core/Context.h"
#include "core/Ryx.h"
#include "level/GameController.h"
#include "render/Camera.h"
#include "render/Quad.h"
#include "render/RyxGraphics.h"
#include "render/Texture.h"
#include "world/EditorProxy.h"
#include "world/TerrainDeco.h"
#include "world/TerrainSkin.h"

#include <ryx/platform/Direct3DDevice.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A projected strip column counts as straight up when its two edges lie this close in x.
constexpr float STRAIGHT_PIXELS = 0.01f;
constexpr uint32_t OPAQUE_ALPHA = 0xFFu;

// Null while the engine, its graphics or the device is absent; measure() then leaves no bands and
// drawAround() draws unrestricted.
platform::Direct3DDevice* device() {
    RyxGraphics* graphics = ryx ? ryx->pRyxGraphics.get() : nullptr;
    return graphics ? graphics->dxDevice.get() : nullptr;
}

// Every pixel the strip draws is overwritten with an opaque colour: opaque texels at full alpha, under
// the engine's blending or none.
bool drawsOpaque(const TerrainDeco& strip) {
    const Texture* texture = strip.pSkinRefQuad ? strip.pSkinRefQuad->pTexture : nullptr;
    // Alpha is the top byte of the colour: 0x80FFFFFF gives 0x80 and is refused, 0xFFrrggbb
    // passes. The flag is only a first filter, as projectStrip() still tests how upright the
    // columns are on screen.
    return texture && texture->bOpaqueTexels && (strip.color >> 24) == OPAQUE_ALPHA && !strip.bHidden &&
           (strip.skinFlags & TerrainDeco::STRAIGHT_UP) != 0;
}

// The strip that a list entry draws, or null.
const TerrainDeco* stripOf(BasicLink* entry) {
    // The terrain is reached through the proxy's owner, so entries that are no proxy, and proxies
    // of other objects, give null.
    auto* proxy = dynamic_cast<EditorProxy*>(static_cast<RyxBase*>(entry));
    if (!proxy || proxy->bSkip || proxy->bHidden) {
        return nullptr;
    }
    return dynamic_cast<const TerrainDeco*>(proxy->getOwner());
}

// Needs x0 != x1, which projectStrip() ensures by demanding strictly rising x. From (0, 100) to
// (10, 120), x = 5 gives 110.
float interpolate(float x0, float y0, float x1, float y1, float x) {
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

} // namespace

void GroundCover::measure(GameController& level) {
    // Cleared before the early return, so a failed measurement leaves no bands of an earlier frame
    // behind.
    columns.clear();
    bands.clear();
    platform::Direct3DDevice* target = device();
    Context* game = level.contextGame;
    if (!target || !game || game->bSkip || !game->pCamera) {
        return;
    }
    target->getViewport(viewport);
    const int left = static_cast<int>(viewport.X);
    const int right = left + static_cast<int>(viewport.Width);
    const int bottom = static_cast<int>(viewport.Y + viewport.Height);
    for (int x = left; x < right; x += COLUMN_PIXELS) {
        // Top and bottom both start at the viewport's bottom, an empty interval that any real
        // cover replaces. The last column is cut at the right edge: a width of 1000 starting at 0
        // gives 63 columns, the last from 992 to 1000.
        columns.push_back({x, std::min(x + COLUMN_PIXELS, right), bottom, bottom});
    }
    const Camera& camera = *game->pCamera;
    D3DXMATRIX viewProjection;
    const D3DXMATRIX view = camera.viewMatrix();
    const D3DXMATRIX projection = camera.projectionMatrix();
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
    const RectF shown = camera.getViewRect(0.0f);
    // The entries are addresses of the controller's list pointers, which is why the backdrop is
    // recognised by comparing with &level.bgList.
    for (RyxBase** list : level.listsInLayerOrder()) {
        // The backdrop's list is drawn before the ground, which may lie in no other list before it.
        if (list == &level.bgList || !*list || (*list)->bSkip) {
            continue;
        }
        for (BasicLink* entry = (*list)->firstChild; entry; entry = entry->next) {
            if (const TerrainDeco* strip = stripOf(entry); strip && drawsOpaque(*strip)) {
                addStrip(*strip, viewProjection, shown.left, shown.right);
            }
        }
    }
    // Past the viewport's height every column joins one band.
    for (int tolerance = BAND_TOLERANCE; bands.empty() || bands.size() > MAX_BANDS; tolerance *= 2) {
        mergeBands(tolerance);
        if (tolerance > static_cast<int>(viewport.Height)) {
            break;
        }
    }
}

// Offers one strip to every column. A strip without a mesh, without a range in view or with an
// unsuitable projection changes nothing.
void GroundCover::addStrip(const TerrainDeco& strip, const D3DXMATRIX& viewProjection, float viewLeft,
                           float viewRight) {
    const TerrainSkin* skin = strip.getTerrainSkin();
    int first = 0;
    int count = 0;
    if (!skin || !skin->hasMesh() || !skin->drawRange(viewLeft, viewRight, first, count)) {
        return;
    }
    D3DXMATRIX toClip;
    // Vertices are row vectors, so the strip's own transform comes first in the product and the
    // camera's second.
    D3DXMatrixMultiply(&toClip, &strip.xform, &viewProjection);
    std::vector<EdgePoint> points;
    if (!projectStrip(strip, toClip, first, count, points)) {
        return;
    }
    const int viewTop = static_cast<int>(viewport.Y);
    const int viewBottom = static_cast<int>(viewport.Y + viewport.Height);
    for (Band& column : columns) {
        float top = 0.0f;
        float bottom = 0.0f;
        // The column is widened by the margin on both sides, so a strip ending within two pixels
        // of the column's edge does not count as covering it.
        if (!coveredRows(points, static_cast<float>(column.left - EDGE_MARGIN),
                         static_cast<float>(column.right + EDGE_MARGIN), top, bottom)) {
            continue;
        }
        // Rounding goes inwards before the margin is applied: 100.3 to 300.7 becomes 103 to 298.
        // Clamping happens while the values are still floats, so the casts to int stay within the
        // viewport's range.
        const int from = static_cast<int>(std::clamp(std::ceil(top) + EDGE_MARGIN, static_cast<float>(viewTop),
                                                     static_cast<float>(viewBottom)));
        const int to = static_cast<int>(std::clamp(std::floor(bottom) - EDGE_MARGIN, static_cast<float>(viewTop),
                                                   static_cast<float>(viewBottom)));
        // A column holds a single interval, so a taller one replaces the old one and the two are
        // never joined. A join could claim a gap between two strips as covered.
        if (to - from > std::max(column.bottom - column.top, 0)) {
            column.top = from;
            column.bottom = to;
        }
    }
}

// Turns each vertex pair, near edge then far edge, into one screen column. One bad pair refuses
// the whole strip, since coveredRows() relies on a gapless series with rising x. On false the
// contents of points are not to be used.
bool GroundCover::projectStrip(const TerrainDeco& strip, const D3DXMATRIX& toClip, int first, int count,
                               std::vector<EdgePoint>& points) const {
    const Vertex* vertices = strip.getTerrainSkin()->vertexBuffer.vertexData.get();
    const auto toScreen = [this, &toClip](const Vertex& v, float& x, float& y) {
        const float cx = v.x * toClip._11 + v.y * toClip._21 + v.z * toClip._31 + toClip._41;
        const float cy = v.x * toClip._12 + v.y * toClip._22 + v.z * toClip._32 + toClip._42;
        const float w = v.x * toClip._14 + v.y * toClip._24 + v.z * toClip._34 + toClip._44;
        // Clip x from -1 to 1 spans the viewport from left to right, while y is flipped because
        // screen rows grow downwards. The division comes before the test of w; a zero w is caught
        // by the return below.
        x = static_cast<float>(viewport.X) + (cx / w + 1.0f) * 0.5f * static_cast<float>(viewport.Width);
        y = static_cast<float>(viewport.Y) + (1.0f - cy / w) * 0.5f * static_cast<float>(viewport.Height);
        return w > 0.0f && std::isfinite(x) && std::isfinite(y);
    };
    for (int v = first; v + 1 < first + count; v += 2) {
        float nearX = 0.0f;
        float nearY = 0.0f;
        float farX = 0.0f;
        float farY = 0.0f;
        if (!toScreen(vertices[v], nearX, nearY) || !toScreen(vertices[v + 1], farX, farY) ||
            std::fabs(nearX - farX) > STRAIGHT_PIXELS || (!points.empty() && nearX <= points.back().x)) {
            return false;
        }
        points.push_back({nearX, std::min(nearY, farY), std::max(nearY, farY), nearY < farY});
    }
    // One quad needs two columns.
    return points.size() >= 2;
}

// Takes the lowest point of the upper edge and the highest point of the lower edge over the whole
// range, so every row between them is covered at every x.
bool GroundCover::coveredRows(const std::vector<EdgePoint>& points, float left, float right, float& top,
                              float& bottom) {
    if (points.front().x > left || points.back().x < right) {
        return false;
    }
    top = -INFINITY;
    bottom = INFINITY;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const EdgePoint& a = points[i];
        const EdgePoint& b = points[i + 1];
        if (b.x < left || a.x > right) {
            continue;
        }
        // A quad whose edges cross is no band.
        if (a.bNearAbove != b.bNearAbove) {
            return false;
        }
        // Both edges are straight within a quad, so their extremes lie at the ends of the part
        // inside the range and two samples are enough.
        for (const float x : {std::max(a.x, left), std::min(b.x, right)}) {
            top = std::max(top, interpolate(a.x, a.top, b.x, b.top, x));
            bottom = std::min(bottom, interpolate(a.x, a.bottom, b.x, b.bottom, x));
        }
    }
    return top < bottom;
}

// Rebuilds bands from columns, which it leaves alone so that measure() can retry with another
// tolerance.
void GroundCover::mergeBands(int tolerance) {
    bands.clear();
    for (const Band& column : columns) {
        if (bands.empty()) {
            bands.push_back(column);
            continue;
        }
        Band& band = bands.back();
        // The comparison is with the band's narrowed interval, not with the last column, so a long
        // gentle slope still splits once it has drifted too far.
        if (std::abs(band.top - column.top) > tolerance || std::abs(band.bottom - column.bottom) > tolerance) {
            bands.push_back(column);
            continue;
        }
        band.right = column.right;
        // The intersection keeps only rows covered in every joined column. It can become empty:
        // 400 to 710 joined with an uncovered 720 to 720 gives 720 to 710, and the band is then
        // drawn whole.
        band.top = std::max(band.top, column.top);
        band.bottom = std::min(band.bottom, column.bottom);
    }
}

void GroundCover::drawAroundLevelGround(const RyxBase& object, const std::function<void()>& draw) {
    // The nearest controller up the parent chain decides.
    for (const BasicLink* link = object.parent; link; link = link->parent) {
        if (const auto* level = dynamic_cast<const GameController*>(static_cast<const RyxBase*>(link))) {
            level->groundCover.drawAround(draw);
            return;
        }
    }
    draw();
}

// draw may run many times in a frame, so it has to give the same picture each time and leave the
// scissor state alone.
void GroundCover::drawAround(const std::function<void()>& draw) const {
    platform::Direct3DDevice* target = device();
    const bool bAnyCovered = std::any_of(bands.begin(), bands.end(), [](const Band& band) {
        return band.isCovered();
    });
    if (!target || !bAnyCovered) {
        draw();
        return;
    }
    uint32_t bScissorWasOn = 0;
    D3DRECT savedRect{};
    target->getRenderState(D3DRS_SCISSORTESTENABLE, bScissorWasOn);
    target->getScissorRect(savedRect);
    const int viewTop = static_cast<int>(viewport.Y);
    const int viewBottom = static_cast<int>(viewport.Y + viewport.Height);
    for (const Band& band : bands) {
        if (!band.isCovered()) {
            drawIn(*target, band.left, viewTop, band.right, viewBottom, draw);
            continue;
        }
        drawIn(*target, band.left, viewTop, band.right, band.top, draw);
        drawIn(*target, band.left, band.bottom, band.right, viewBottom, draw);
    }
    target->setScissorRect(savedRect);
    target->setRenderState(D3DRS_SCISSORTESTENABLE, bScissorWasOn);
}

void GroundCover::drawIn(platform::Direct3DDevice& target, int left, int top, int right, int bottom,
                         const std::function<void()>& draw) const {
    // Cover that reaches the top or bottom of the viewport leaves an empty rectangle there, which
    // costs no draw.
    if (left >= right || top >= bottom) {
        return;
    }
    target.setScissorRect({left, top, right, bottom});
    // The test stays on after the draw; drawAround() restores it once all bands are done.
    target.setRenderState(D3DRS_SCISSORTESTENABLE, 1);
    draw();
}
