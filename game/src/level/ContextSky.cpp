/*
 * Draws the back layer of a level in one of three ways, tested in order: black on a key
 * combination, plain blue in edit mode, or the sky picture. The first two clear the target and
 * return, so no child is drawn. The sky goes through a picture cache when the sprite is all there
 * is to draw, and is drawn directly otherwise.
 */
#include "level/ContextSky.h"

#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/GroundCover.h"
#include "level/LevelAccess.h"
#include "render/Renderable.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"

namespace {

BasicLink* createContextSky() {
    return new ContextSky;
}

void clearTarget(uint32_t colour) {
    ryx->pRyxGraphics->dxDevice->clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
}

bool isBlackoutRequested() {
    const RyxInput* input = ryx->pRyxInput.get();
    // Without an input object the request counts as not made.
    return input && input->isKeyDown(ContextSky::RIGHT_SHIFT) && input->isKeyHit(ContextSky::F9);
}

} // namespace

RuntimeClass ContextSky::classRecord(0x1cef93a5u, &ContextBlender::classRecord, createContextSky);

ContextSky::ContextSky() : skySprite(new Renderable) {
    addChild(skySprite);
}

void ContextSky::renderContents() {
    if (isBlackoutRequested()) {
        clearTarget(BLACK);
        return;
    }
    if (isEditMode()) {
        clearTarget(EDITING_BLUE);
        return;
    }
    Skin* sky = FIND_RESOURCE(Skin, u"sky:0");
    skySprite->setSkin(sky);
    // Both paths below receive their drawing through this wrapper, so the level ground is taken
    // into account with and without the cache.
    const auto drawAround = [this](const std::function<void()>& draw) {
        GroundCover::drawAroundLevelGround(*this, draw);
    };
    const auto drawSky = [this] { Context::renderContents(); };
    // The cache is handed just the sky sprite, so a layer with further children takes the direct
    // path.
    if (hasOnlyTheSkySprite()) {
        pictureCache.draw(*skySprite, drawSky, drawAround);
    } else {
        drawAround(drawSky);
    }
}

bool ContextSky::hasOnlyTheSkySprite() const {
    // The sprite must be the first child, with no sibling after it and no child of its own.
    return firstChild == skySprite && skySprite->next == nullptr && skySprite->firstChild == nullptr;
}
