/*
 * Fills itself with glints in the constructor, drawing an angle and a speed for a glint before
 * that glint draws its starting spin.
 */
#include "render/GlintEffect.h"

#include "render/GlintParticle.h"

GlintEffect::GlintEffect(int count, float x, float y, float z, float minSpeed, float maxSpeed,
                         float direction, float spread, UColor colour, double ageRate) {
    for (int i = 0; i < count; ++i) {
        const Flight flight = drawFlight(minSpeed, maxSpeed, direction, spread);
        addChild(new GlintParticle(x, y, z, flight.speed, flight.angle, colour, ageRate));
    }
}
