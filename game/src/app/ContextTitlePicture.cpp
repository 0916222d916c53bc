/*
 * Lays a blurred sprite over a sharp one and cross-fades by changing only the upper sprite's
 * alpha. Others just set bBlurred; each tick moves blend a step toward that side.
 */
#include "app/ContextTitlePicture.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Renderable.h"
#include "render/Skin.h"

#include <algorithm>

namespace {

Renderable* pictureSprite(const char16_t* skinName) {
    auto* sprite = new Renderable;
    sprite->setSkin(FIND_RESOURCE(Skin, skinName));
    return sprite;
}

} // namespace

ContextTitlePicture::ContextTitlePicture()
    : sharpSprite(pictureSprite(u"intro:0")), blurredSprite(pictureSprite(u"intro-blurred:0")) {
    addChild(sharpSprite);
    addChild(blurredSprite);
}

void ContextTitlePicture::tickContents(double time, double dt) {
    Context::tickContents(time, dt);
    const float step = static_cast<float>(dt) * BLEND_PER_SECOND;
    blend = std::clamp(bBlurred ? blend + step : blend - step, 0.0f, 1.0f);
    // A blend of 0.5 gives 127.5, cut to an alpha of 127.
    const auto alpha = static_cast<uint32_t>(blend * 255.0f);
    blurredSprite->color = (blurredSprite->color & 0x00FFFFFFu) | (alpha << 24);
    // Comparing floats exactly works here because clamp returns the limits themselves. At either
    // end just one sprite is left to draw.
    blurredSprite->bHidden = blend == 0.0f;
    sharpSprite->bHidden = blend == 1.0f;
}
