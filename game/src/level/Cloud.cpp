/*
 * Turns the single number u into a cloud's speed, scale range and height band, places it just
 * beyond the right edge, then moves it left each tick until it can be deleted.
 */
#include "level/Cloud.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"
#include "util/Random.h"

namespace {

constexpr float SMALLEST_SCALE_FROM = 0.25f;
constexpr float SMALLEST_SCALE_RANGE = 0.75f;
constexpr float LARGEST_SCALE_FROM = 0.5f;
constexpr float LARGEST_SCALE_RANGE = 2.5f;

float viewWidth() {
    return static_cast<float>(ryx->pRyxGraphics ? ryx->pRyxGraphics->fovWidth : RyxGraphics::FOV_WIDTH);
}

float viewHeight() {
    return static_cast<float>(ryx->pRyxGraphics ? ryx->pRyxGraphics->fovHeight : RyxGraphics::FOV_HEIGHT);
}

} // namespace

Cloud::Cloud(float u) : speed(MIN_SPEED + SPEED_RANGE * u) {
    setSkin(FIND_RESOURCE(Skin, u"cloud:0"));
    const auto r1 = static_cast<float>(randomFraction());
    // Both ends of the range grow with u, the upper one faster: u = 0.5 gives scales from 0.625 to
    // 1.75.
    const float smallest = SMALLEST_SCALE_FROM + SMALLEST_SCALE_RANGE * u;
    const float largest = LARGEST_SCALE_FROM + LARGEST_SCALE_RANGE * u;
    const float s = smallest + (largest - smallest) * r1;
    scale.x = s;
    scale.y = s;
    const auto r2 = static_cast<float>(randomFraction());
    // The band is half the view high and slides down with u: from +1/4 to -1/4 of the height at u
    // = 0, nearing 0 to -1/2 as u nears 1.
    const float top = viewHeight() / 4.0f * (1.0f - u);
    const float bottom = -viewHeight() / 4.0f * (1.0f + u);
    const float width = pSkin ? pSkin->width : 0.0f;
    position = {viewWidth() / 2.0f + width * s, top + (bottom - top) * r2, 0.0f};
    update();
}

// A new cloud does not show yet either, so being invisible is not enough for deletion; it must
// also have passed the middle.
void Cloud::tick(double, double dt) {
    position.x -= speed * static_cast<float>(dt);
    update();
    // Deleted only once it no longer shows, however far left it has come.
    if (position.x < 0.0f && !bVisible) {
        bPendingDelete = true;
    }
}
