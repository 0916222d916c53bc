/*
 * Animates a propeller from a single value, the eased spin speed, which picks the blade's frame
 * set, its turning rate and the strength of the smoke. Each tick eases the speed first, so blade
 * and smoke use the same value. The blade is a separate renderable that hangs on the mount's
 * matrix.
 */
#include "actors/Propeller.h"

#include "actors/ActorSettings.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Skin.h"
#include "render/SmokeEffect.h"
#include "render/Texture.h"
#include "util/MathUtils.h"

#include <cmath>

namespace {
constexpr float SMOKE_MIN_SCALE = 0.5f;
constexpr float SMOKE_MAX_SCALE = 1.0f;
constexpr uint32_t SMOKE_COLOUR = 0xc0ffffff;
constexpr double SMOKE_MIN_AGE_RATE = 1.0;
constexpr double SMOKE_MAX_AGE_RATE = 2.0;
} // namespace

Propeller::Propeller() {
    setSkin(FIND_RESOURCE(Skin, u"sleigh:2"));
    blade.position = pSkin ? pSkin->anchor : V3();
    blade.setSkin(FIND_RESOURCE(Skin, u"propeller:0"));
}

void Propeller::tick(double time, double dt) {
    RyxBase::tick(time, dt);
    spinSpeed.tick(time, dt);
    const float spin = spinSpeed.current;
    turnBlade(spin);
    if (isDetailHigh()) {
        puffSmoke(spin, dt);
    }
}

void Propeller::turnBlade(float spin) {
    const bool bFast = spin >= FAST_SPIN;
    // The step is per tick and ignores dt. A spin of 0.4 adds 0.1 from the slow set, and a spin of
    // 1 also adds 0.1 from the fast one.
    spinPhase += (bFast ? FAST_PHASE_STEP : SLOW_PHASE_STEP) * spin;
    spinPhase -= std::floor(spinPhase);
    const auto* frames =
        static_cast<Texture*>(ryx->pResourceManager->find(true, bFast ? u"propellerFast" : u"propeller"));
    // With no frames, size() - 1 would wrap round to a huge index.
    if (frames->skins.empty()) {
        return;
    }
    // With 5 frames, a phase of 0.6 gives 2.4, so frame 2.
    const auto frame = static_cast<size_t>(static_cast<float>(frames->skins.size() - 1) * spinPhase);
    Skin* skin = frames->skins[frame];
    if (blade.pSkin != skin) {
        blade.setSkin(skin);
        blade.update();
    }
}

void Propeller::puffSmoke(float spin, double dt) {
    smokeTime += dt;
    if (smokeTime < smokePeriod) {
        return;
    }
    // Reset before the spin check and without carrying the excess, so a call makes at most one
    // puff. Ticks of 0.02 s puff on every third.
    smokeTime = 0.0;
    if (spin <= SMOKE_SPIN) {
        return;
    }
    const V3 p = local2world({0.0f, SMOKE_Y, 0.0f});
    addChild(new SmokeEffect(1, p.x, p.y, p.z, 5.0f + 95.0f * spin, 25.0f + 75.0f * spin,
                             rotation.z - kHalfPi, SMOKE_SPREAD, SMOKE_MIN_SCALE, SMOKE_MAX_SCALE,
                             SMOKE_COLOUR, SMOKE_MIN_AGE_RATE, SMOKE_MAX_AGE_RATE));
}

void Propeller::update() {
    Renderable::update();
    // Follows the mount's own update, so the blade is placed with this update's matrix.
    blade.setMatrixB(&xform);
    blade.update();
}

void Propeller::render() {
    RyxBase::render();
    Renderable::render();
    blade.render();
}
