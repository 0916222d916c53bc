/*
 * Moves a glint from its start to its end point by the share t of its life that has passed, and
 * marks it for deletion once t exceeds 1. The end point is fixed at construction, so distance is
 * the full length of the flight.
 */
#include "render/GlintParticle.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "object/InterpolatedValue.h"
#include "render/BurstParticle.h"
#include "render/ParticleBurst.h"
#include "render/Skin.h"

#include <cmath>

GlintParticle::GlintParticle(float x, float y, float z, float distance, float angle, UColor colour,
                             double ageRate)
    : startPosition(x, y, z), endPosition(x + distance * std::cos(angle), y + distance * std::sin(angle), z),
      ageRate(ageRate), spin(ParticleBurst::randomFraction() * ParticleBurst::FULL_CIRCLE) {
    color = colour;
    // No bounds are calculated for a glint, and it is drawn without a view test.
    bSkipVisibility = true;
    position = startPosition;
    pSkin = FIND_RESOURCE(Skin, u"glint:0");
    update();
}

void GlintParticle::tick(double time, double dt) {
    RyxBase::tick(time, dt);
    const auto t = static_cast<float>(timeInState * ageRate);
    if (t > 1.0f) {
        bPendingDelete = true;
        return;
    }
    // The shrinking speeds up with age: 1.5 at t = 0, 1.125 at t = 0.5, 0 at t = 1.
    const float size = START_SIZE - START_SIZE * t * t;
    spin += static_cast<float>(dt * TURN_PER_LIFE * ageRate);
    position = {
        InterpolatedValue::interpolate(BurstParticle::FLIGHT_EASING, startPosition.x, endPosition.x, t),
        InterpolatedValue::interpolate(BurstParticle::FLIGHT_EASING, startPosition.y, endPosition.y, t),
        InterpolatedValue::interpolate(BurstParticle::FLIGHT_EASING, startPosition.z, endPosition.z, t)};
    rotation = V3(0, 0, spin);
    scale = V3(size, size, 1);
    update();
}
