/*
 * Runs a label's life on two counters: tick uses up delay first, then moves elapsed towards
 * duration, and render draws only between those two ends. The fade is written into the alpha of
 * color, from which render also derives the shadow's strength.
 */
#include "text/TextLabel.h"

#include "text/FontQuad.h"

#include <algorithm>

namespace {

constexpr UColor ALPHA_MASK = 0xFF000000u;
constexpr float FULL_ALPHA = 255.0f;

UColor withAlpha(UColor colour, uint32_t alpha) {
    return (colour & ~ALPHA_MASK) | alpha << 24;
}

} // namespace

TextLabel::TextLabel(float x, float y, float z, const std::u16string& text, FontQuad* font, UColor colour)
    : pFont(font), text(text) {
    position = V3(x, y, z);
    color = colour;
    update();
}

void TextLabel::tick(double /*time*/, double dt) {
    if (delay > 0) {
        delay -= dt;
        if (delay > 0) {
            return;
        }
    }
    // elapsed stops exactly at duration, which already hides the label; the deletion mark comes on
    // the next tick.
    if (elapsed < duration) {
        elapsed = std::min(elapsed + dt, duration);
        if (fadeInTime > 0 || fadeOutTime > 0) {
            updateFadeAlpha();
        }
    } else if (bDeleteWhenDone) {
        bPendingDelete = true;
    }
}

// Overwrites the alpha the colour came with. A fade time of 0 never reaches its division, as
// elapsed is neither below 0 nor above duration. With duration 10 and fadeOutTime 2, elapsed 9
// gives 127.
void TextLabel::updateFadeAlpha() {
    float alpha = FULL_ALPHA;
    if (elapsed < fadeInTime) {
        alpha = FULL_ALPHA * static_cast<float>(elapsed / fadeInTime);
    } else if (elapsed > duration - fadeOutTime) {
        alpha = FULL_ALPHA * static_cast<float>((duration - elapsed) / fadeOutTime);
    }
    color = withAlpha(color, static_cast<uint32_t>(alpha));
}

void TextLabel::render() {
    if (bHidden || delay > 0 || elapsed >= duration) {
        return;
    }
    if (bShadow) {
        const float alpha = static_cast<float>(color >> 24);
        // Fades with the text: alpha 255 gives 64, alpha 127 gives 31.
        const auto shadowAlpha = static_cast<uint32_t>(SHADOW_ALPHA * alpha / FULL_ALPHA);
        pFont->drawTextShadowOn(this, textFlags, V3(0, SHADOW_DROP, 0), shadowAlpha << 24, text);
    } else {
        pFont->drawTextOn(this, textFlags, text);
    }
}

void TextLabel::fitToWidth(int maxWidth) {
    float w = 0;
    float h = 0;
    pFont->measure(w, h, false, nullptr, textFlags, text);
    if (static_cast<float>(maxWidth) < w) {
        // A text 200 wide in 150 gets 0.75. The width is measured without the label's scale, so
        // repeated calls don't compound.
        scale = V3(static_cast<float>(maxWidth) / w, 1.0f, 1.0f);
        update();
    }
}
