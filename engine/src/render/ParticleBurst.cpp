/*
 * Creates its particles in the constructor from the engine's random generator, then waits for them
 * to go. For a particle the draws come in the order angle, speed, age rate, scale; reordering them
 * changes what a given random sequence produces.
 */
#include "render/ParticleBurst.h"

#include "render/BurstParticle.h"
#include "util/Random.h"

#include <cmath>

namespace {
constexpr float RANDOM_RANGE = 65536.0f;
} // namespace

ParticleBurst::ParticleBurst(int count, float x, float y, float z, float minSpeed, float maxSpeed,
                             float direction, float spread, float minScale, float maxScale, bool bKeepAngle,
                             UColor colour, Texture* frames, double minAgeRate, double maxAgeRate) {
    for (int i = 0; i < count; ++i) {
        const Flight flight = drawFlight(minSpeed, maxSpeed, direction, spread);
        const float rate =
            static_cast<float>(minAgeRate) + static_cast<float>(maxAgeRate - minAgeRate) * randomFraction();
        const float scale = minScale + (maxScale - minScale) * randomFraction();
        addChild(
            new BurstParticle(x, y, z, flight.speed, flight.angle, scale, bKeepAngle, colour, frames, rate));
    }
}

float ParticleBurst::randomFraction() {
    return static_cast<float>(randomNext()) / RANDOM_RANGE;
}

ParticleBurst::Flight ParticleBurst::drawFlight(float minSpeed, float maxSpeed, float direction,
                                                float spread) {
    // s runs from -1 to just under 1 across the fan. In a partial fan, a draw of 0.75 gives s =
    // 0.5: the angle lies a quarter of the spread past direction, and the speed is multiplied by
    // cos(pi / 4), about 0.71.
    const float s = 2.0f * randomFraction() - 1.0f;
    Flight flight{};
    flight.angle = direction + spread * 0.5f * s;
    flight.speed = minSpeed + (maxSpeed - minSpeed) * randomFraction();
    if (spread < FULL_CIRCLE) {
        flight.speed *= std::cos(s * QUARTER_CIRCLE);
    }
    return flight;
}

void ParticleBurst::tick(double time, double dt) {
    RyxBase::tick(time, dt);
    // A burst made with a count of 0 ends on its first tick.
    if (!firstChild) {
        bPendingDelete = true;
    }
}
