/*
 * Each tick runs down the delay, then ages the sprite and writes opacity() into the top byte of
 * color; once elapsed reaches lifetime, it stops changing and may ask for deletion.
 */
#include "app/FadingSprite.h"

#include <algorithm>

namespace {
constexpr double FADE_FULL_ALPHA = 255.0;
} // namespace

void FadingSprite::tick(double time, double dt) {
    RyxBase::tick(time, dt);
    if (delay > 0) {
        delay -= dt;
        if (delay > 0) {
            return;
        }
    }
    if (elapsed >= lifetime) {
        if (bDeleteWhenDone) {
            bPendingDelete = true;
        }
        return;
    }
    elapsed += dt;
    const auto alpha = static_cast<uint32_t>(std::clamp(opacity(), 0.0, 1.0) * FADE_FULL_ALPHA);
    color = (color & 0x00FFFFFFu) | (alpha << 24);
}

double FadingSprite::opacity() const {
    // Fade-in wins where the fades overlap; with fadeIn 2 and elapsed 0.5, alpha is 63.
    if (fadeIn > 0 && elapsed < fadeIn) {
        return elapsed / fadeIn;
    }
    if (fadeOut > 0 && elapsed > lifetime - fadeOut) {
        return (lifetime - elapsed) / fadeOut;
    }
    return 1.0;
}

void FadingSprite::render() {
    if (delay <= 0) {
        Renderable::render();
    }
}
