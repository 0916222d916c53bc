/*
 * Draws the scenery by laying copies of one image side by side in the depth-0 plane, placed so
 * that they seem to lie farther away. render picks the layers and hands them to GroundCover as a
 * callback; each layer's offset becomes pixels, and tilePositions turns camera and offset into
 * world positions. A single temporary Renderable is then moved to each position and drawn. Nothing
 * is kept between frames except the flag that stops a repeated log line.
 */
#include "world/Backdrop.h"

#include "app/CurrentSettings.h"
#include "core/Context.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/GroundCover.h"
#include "render/Camera.h"
#include "render/Renderable.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"

#include <cmath>

namespace {

// Falls back to the fixed width while there is no graphics object or its viewport is still 0, so
// tilePositions never divides by 0.
float screenWidth() {
    const RyxGraphics* graphics = ryx->pRyxGraphics.get();
    return graphics && graphics->viewportWidth > 0 ? static_cast<float>(graphics->viewportWidth)
                                                   : static_cast<float>(RyxGraphics::FOV_WIDTH);
}

float screenHeight() {
    const RyxGraphics* graphics = ryx->pRyxGraphics.get();
    return graphics && graphics->viewportHeight > 0 ? static_cast<float>(graphics->viewportHeight)
                                                    : static_cast<float>(RyxGraphics::FOV_HEIGHT);
}

} // namespace

Backdrop::Backdrop(bool arctic)
    : bArctic(arctic), pLayerSkin(FIND_RESOURCE(Skin, arctic ? u"arctic:0" : u"hills:0")) {}

bool Backdrop::isShown() const {
    if (currentSettings().detail < DETAIL_HIGH) {
        return false;
    }
    const RyxInput* input = ryx->pRyxInput.get();
    return !(input && input->isKeyHit(KEY_F9) && input->isKeyDown(KEY_RIGHT_SHIFT));
}

void Backdrop::render() {
    if (!isShown()) {
        return;
    }
    GroundCover::drawAroundLevelGround(*this, [this] {
        if (bArctic) {
            drawLayer(ARCTIC_LAYER);
            return;
        }
        // The far hills go first so that the near hills are drawn over them.
        drawLayer(FAR_HILLS_LAYER);
        drawLayer(NEAR_HILLS_LAYER);
    });
}

void Backdrop::drawLayer(const Layer& layer) {
    drawLayer(pLayerSkin, layer.horizontalDivisor, layer.verticalDivisor,
              {0.0f, screenHeight() * layer.offsetHeightShare, 0.0f}, layer.colour);
}

std::vector<V3> Backdrop::tilePositions(const Camera& camera, float skinWidth, float p, float q, V3 offset,
                                        float screenWidthPixels) {
    std::vector<V3> tiles;
    const V3 eye = camera.eye;
    // Half the screen width spans as many units as the camera is away from depth 0. With eye.z =
    // -400 and 1600 pixels a pixel is 0.5 units, so an offset of -300 pixels becomes -150.
    const float unitsPerPixel = (0.0f - eye.z) / (screenWidthPixels * 0.5f);
    offset = offset * unitsPerPixel;
    const RectF view = camera.getViewRect(0.0f);
    // The left edge of the view p times as far away, where the layer seems to lie; a tile is p
    // times as wide there.
    const float left1 = camera.getViewRect(eye.z + (0.0f - eye.z) * p).left;
    const float tile = skinWidth * p;
    // Must come before the division and the loop, which would not advance with a width of 0. The
    // negated comparisons also catch NaN.
    if (!(skinWidth > 0.0f) || !(tile > 0.0f) || !std::isfinite(tile)) {
        return tiles;
    }
    // With p = 2, width 512, left1 = 200 and view.left = 600, the phase is 200 and the first tile
    // starts at 600 - 100 = 500. If the camera moves 100 right, the edges are 300 and 700 and the
    // start is 550: the layer moved half as far. The phase is at least 0, so the first tile never
    // starts right of the view's edge.
    const float phase = left1 - std::floor(left1 / tile) * tile;
    const float y = (1.0f - 1.0f / q) * eye.y + offset.y;
    for (float x = view.left - phase / p; x < view.right; x += skinWidth) {
        tiles.push_back({x + offset.x, y, offset.z});
    }
    return tiles;
}

void Backdrop::drawLayer(Skin* skin, float horizontalDivisor, float verticalDivisor, V3 offset,
                         uint32_t colour) {
    const Context* context = ryx->pCurrentContext;
    if (!skin || !context || !context->pCamera) {
        return;
    }
    if (!(skin->width > 0.0f)) {
        // render runs again and again, so the message is logged once per backdrop.
        if (!bReportedEmptySkin) {
            RYX_LOG(u"The backdrop image has no width: nothing is drawn.");
            bReportedEmptySkin = true;
        }
        return;
    }
    Renderable tile;
    tile.pSkin = skin;
    tile.color = colour;
    for (const V3& position : tilePositions(*context->pCamera, skin->width, horizontalDivisor,
                                            verticalDivisor, offset, screenWidth())) {
        tile.position = position;
        // The tile is reused, so update must follow each new position before it is drawn.
        tile.update();
        tile.render();
    }
    tile.pSkin = nullptr;
}
