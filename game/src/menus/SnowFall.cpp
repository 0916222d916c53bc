/*
 * Keeps a fixed array of flakes, placed at random once and moved on every tick. A move wraps the
 * flake's base position around the camera's eye, advances its phase, lowers and drifts the base,
 * picks the animation frame from the phase and adds the sway to get the drawn position. The sway
 * never enters the base, so it cannot build up. The camera is read on each move and must outlive
 * this object.
 */
#include "menus/SnowFall.h"

#include "app/TextureFrame.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Camera.h"
#include "render/RyxGraphics.h"
#include "render/Texture.h"
#include "util/MathUtils.h"
#include "util/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float QUARTER_PI = std::numbers::pi_v<float> / 4.0f;
constexpr float FLAKE_SCALE = 0.5f;
constexpr float PHASE_SPEED = 2.0f;
constexpr float DRIFT_SPEED = 32.0f;
constexpr float FALL_SPEED = 64.0f;
constexpr float SWAY = 16.0f;

float uniform() {
    return static_cast<float>(randomFraction());
}

} // namespace

SnowFall::SnowFall(Camera* camera, float areaFactor, float density)
    : camera(camera), count(static_cast<int32_t>(density * FLAKES_PER_DENSITY)), areaFactor(areaFactor),
      flakeSkin(FIND_RESOURCE(Texture, u"snowFlake")) {
    // Keeps a negative density from turning into a huge array size in the cast below. A density of
    // 0.5 gives 64 flakes.
    count = std::max(count, 0);
    flakes = std::make_unique<SnowFlake[]>(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        placeFlake(flakes[i]);
    }
}

// Five draws of the generator, in this order: phase, depth, height, width, rotation.
void SnowFall::placeFlake(SnowFlake& flake) const {
    // The starting box is centred on the world origin, not on the eye; the wrapping in moveFlake
    // brings the flakes to a distant camera, at most one box size per axis and tick.
    const float halfWidth = areaFactor * static_cast<float>(RyxGraphics::FOV_WIDTH / 2);
    const float halfHeight = areaFactor * static_cast<float>(RyxGraphics::FOV_HEIGHT / 2);
    flake.phase = uniform() * kTwoPi;
    // Depth runs from 0 to minus a third of the view's width and is fixed from here on, since
    // moveFlake changes only the other two base coordinates.
    flake.baseZ = static_cast<float>(RyxGraphics::FOV_WIDTH / -3) * uniform();
    flake.baseY = -halfHeight + 2.0f * halfHeight * uniform();
    flake.baseX = -halfWidth + 2.0f * halfWidth * uniform();
    // A fixed tilt between -45 and 45 degrees.
    flake.rotation.z = uniform() * (std::numbers::pi_v<float> / 2.0f) - QUARTER_PI;
    flake.scale = {FLAKE_SCALE, FLAKE_SCALE, FLAKE_SCALE};
    flake.update();
    flake.bSkipVisibility = true;
}

void SnowFall::tick(double time, double dt) {
    RyxBase::tick(time, dt);
    for (int32_t i = 0; i < count; ++i) {
        moveFlake(flakes[i], dt);
    }
}

void SnowFall::moveFlake(SnowFlake& flake, double dt) const {
    const float halfWidth = areaFactor * static_cast<float>(RyxGraphics::FOV_WIDTH) / 2.0f;
    const float halfHeight = areaFactor * static_cast<float>(RyxGraphics::FOV_HEIGHT) / 2.0f;
    const float step = static_cast<float>(dt);
    const V3& eye = camera->eye;
    // Shifting by a whole box width keeps the flake's offset past the edge: with a half width of
    // 400 and the eye at 0, -401 becomes 399.
    if (flake.baseX < eye.x - halfWidth) {
        flake.baseX += 2.0f * halfWidth;
    } else if (flake.baseX > eye.x + halfWidth) {
        flake.baseX -= 2.0f * halfWidth;
    }
    if (flake.baseY < eye.y - halfHeight) {
        flake.baseY += 2.0f * halfHeight;
    } else if (flake.baseY > eye.y + halfHeight) {
        flake.baseY -= 2.0f * halfHeight;
    }
    // At 2 radians per second one full sway takes about 3.1 seconds. Wrapping the phase keeps it
    // small, so the float does not lose precision over time.
    flake.phase = std::fmod(flake.phase + PHASE_SPEED * step, kTwoPi);
    // fmod keeps the sign of its first argument, so a negative step could leave the phase below
    // zero.
    if (flake.phase < 0) {
        flake.phase += kTwoPi;
    }
    flake.baseX -= DRIFT_SPEED * step;
    flake.baseY -= FALL_SPEED * step;
    animateFlake(flake);
    flake.setPosition(flake.baseX + SWAY * std::cos(flake.phase), flake.baseY, flake.baseZ);
}

// The animation runs once per sway.
void SnowFall::animateFlake(SnowFlake& flake) const {
    // A texture without skins still gives frame 0 rather than -1.
    const int lastFrame = std::max(static_cast<int>(flakeSkin->skins.size()) - 1, 0);
    const float u = std::clamp(flake.phase / kTwoPi, 0.0f, 1.0f);
    // With 9 frames lastFrame is 8, so a phase of pi gives u = 0.5 and frame 4.
    flake.pSkin = textureFrame(*flakeSkin, static_cast<int>(u * static_cast<float>(lastFrame)));
}

void SnowFall::render() {
    for (int32_t i = 0; i < count; ++i) {
        flakes[i].render();
    }
}
