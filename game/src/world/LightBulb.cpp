/*
 * Draws a bulb as a base image with a blinking light image over it. The constructor picks one
 * random frame number, and tick uses that number again in the off or on texture, so the frame
 * counts are checked up front. render draws the base first so that the light lands on top.
 */
#include "world/LightBulb.h"

#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Texture.h"
#include "util/Random.h"

#include <cmath>

namespace {

Skin* bulbFrame(const Texture& texture, int32_t frame) {
    return texture.skins[static_cast<size_t>(frame)];
}

void requireFrames(const Texture& texture, size_t count, const char16_t* name) {
    if (texture.skins.size() < count) {
        RYX_ERROR(u"The light image '%s' has %d frames; the base has %d.", std::u16string(name),
                  static_cast<int>(texture.skins.size()), static_cast<int>(count));
    }
}

} // namespace

LightBulb::LightBulb(int32_t index, float x, float y, float z, uint32_t color)
    : offTexture(FIND_RESOURCE(Texture, u"xmas_light_off")),
      onTexture(FIND_RESOURCE(Texture, u"xmas_light_on")), index(index) {
    position = {x, y, z};
    update();
    light.position = {x, y, z};
    light.update();
    light.bSkipVisibility = true;
    const Texture* base = FIND_RESOURCE(Texture, u"xmas_light_base");
    if (base->skins.empty()) {
        RYX_ERROR(u"The light image '%s' has no frames.", std::u16string(u"xmas_light_base"));
    }
    requireFrames(*offTexture, base->skins.size(), u"xmas_light_off");
    requireFrames(*onTexture, base->skins.size(), u"xmas_light_on");
    // The modulo needs a base with at least one frame. The number also fits both light images,
    // because they were just checked to have at least as many.
    frame = static_cast<int32_t>(randomNext() % base->skins.size());
    setSkin(bulbFrame(*base, frame));
    light.color = color != 0 ? color : CYCLE_COLOURS[index % 4];
}

void LightBulb::tick(double time, double) {
    // At time 1.0, bulb 3 gives 3 * 0.5 + 1.0 * 4 = 5.5, cut to state 5, which is odd and so lit;
    // bulb 1 gives 4.5, state 4, and is unlit.
    const auto state = static_cast<int64_t>(index * STATE_LAG_PER_BULB + time * STATES_PER_SECOND);
    const Texture* image = state % 2 == 0 ? offTexture : onTexture;
    light.setSkin(bulbFrame(*image, frame));
}

void LightBulb::render() {
    Renderable::render();
    if (bVisible) {
        light.render();
    }
}
