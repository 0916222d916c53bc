/*
 * Fades one caption character in and out by its own age. Each tick turns timeInState into an alpha
 * through alphaAt, and applyAlpha swaps it into the top of the colour while leaving the RGB bits
 * alone. Once the age passes delay plus duration, tick marks the glyph for deletion instead.
 */
#include "level/TextGlyph.h"

#include "app/Colours.h"
#include "render/Quad.h"

#include <algorithm>

namespace {

constexpr double GLYPH_FULL_ALPHA = 255.0;

// The linear step of t from a to b, clamped to [0, 1].
double linearStep(double t, double a, double b) {
    return std::clamp((t - a) / (b - a), 0.0, 1.0);
}

} // namespace

TextGlyph::TextGlyph(Quad* quad, float x, float y, float z, double delay, double duration)
    : delay(delay), duration(duration) {
    position = V3(x, y, z);
    bSkipVisibility = true;
    setSkin(quad);
    update();
}

void TextGlyph::tick(double time, double dt) {
    RyxBase::tick(time, dt);
    const double t = timeInState;
    if (t > delay + duration) {
        bPendingDelete = true;
        return;
    }
    applyAlpha();
}

void TextGlyph::applyAlpha() {
    if (!pSkin) {
        return;
    }
    const auto alpha = static_cast<uint32_t>(alphaAt(timeInState));
    color = (color & COLOUR_RGB_MASK) | (alpha << COLOUR_ALPHA_SHIFT);
}

double TextGlyph::alphaAt(double t) const {
    // Both fades are quadratic: halfway in, s is 0.5 and the alpha 63.75, halfway out it is
    // 191.25, and applyAlpha drops the fraction. Before the delay the clamp gives 0, and between
    // the fades it gives 255.
    if (t < delay + FADE_TIME) {
        const double s = linearStep(t, delay, delay + FADE_TIME);
        return GLYPH_FULL_ALPHA * s * s;
    }
    const double end = delay + duration;
    const double s = linearStep(t, end - FADE_TIME, end);
    return GLYPH_FULL_ALPHA - GLYPH_FULL_ALPHA * s * s;
}
