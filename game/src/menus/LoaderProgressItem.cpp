/*
 * Shows progress by cropping the bar's texture coordinates, not by scaling the picture. The bar is
 * a child renderable with a quad of its own, pinned at its left end. It takes its colour from the
 * item when drawn and its transform on update.
 */
#include "menus/LoaderProgressItem.h"

#include "app/TextureFrame.h"
#include "render/Quad.h"
#include "render/Texture.h"

#include <algorithm>

namespace {
constexpr int LEFT_MIDDLE = 4;
} // namespace

LoaderProgressItem::LoaderProgressItem(Texture* texture, int backgroundFrame, int barFrame)
    : texture(texture), barFrame(barFrame) {
    if (backgroundFrame >= 0) {
        setSkin(textureFrame(*texture, backgroundFrame));
    }
    // The bar needs its own quad because setProgress rewrites the coordinates; changing the
    // texture's frame instead would lose the full range they are computed from.
    auto* quad = new Quad;
    quad->pTexture = texture;
    quad->sizeFromTexture();
    quad->setAnchor(LEFT_MIDDLE);
    bar.bOwnsSkin = true;
    bar.setSkin(quad);
    const float barWidth = textureFrame(*texture, barFrame)->width;
    // Centres the full bar on the item: a 200 wide frame starts at x = -100 and grows to the
    // right.
    bar.setPosition(-barWidth / 2, 0.0f, 0.0f);
    setProgress(0);
}

Quad* LoaderProgressItem::barQuad() const {
    return static_cast<Quad*>(bar.pSkin);
}

void LoaderProgressItem::setProgress(float x) {
    progress = std::clamp(x, 0.0f, 1.0f);
    const auto* frame = static_cast<const Quad*>(textureFrame(*texture, barFrame));
    Quad& quad = *barQuad();
    quad.uLeft = frame->uLeft;
    quad.vTop = frame->vTop;
    quad.vBottom = frame->vBottom;
    // With uLeft 0.25, uRight 0.75 and progress 0.5, the right edge becomes 0.5, half of the
    // frame.
    quad.uRight = frame->uLeft + (frame->uRight - frame->uLeft) * progress;
    // The size is taken after the coordinates have changed, and the anchor is set again for the
    // new size.
    quad.sizeFromTexture();
    quad.setAnchor(LEFT_MIDDLE);
    update();
}

void LoaderProgressItem::render() {
    if (bHidden) {
        return;
    }
    Renderable::render();
    bar.color = color;
    bar.render();
}

void LoaderProgressItem::update() {
    Renderable::update();
    bar.setMatrixB(&xform);
}
