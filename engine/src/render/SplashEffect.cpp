/*
 * Lets ParticleBurst create the droplets, then puts one motionless ring particle ahead of them in
 * the child list.
 */
#include "render/SplashEffect.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/BurstParticle.h"
#include "render/Texture.h"

SplashEffect::SplashEffect(int count, float x, float y, float z, float minSpeed, float maxSpeed,
                           float direction, float spread, float minScale, float maxScale, UColor colour,
                           double minAgeRate, double maxAgeRate)
    : ParticleBurst(count, x, y, z, minSpeed, maxSpeed, direction, spread, minScale, maxScale, true, colour,
                    FIND_RESOURCE(Texture, u"splash"), minAgeRate, maxAgeRate) {
    // Speed 0 holds the ring in place, and minAgeRate, the slowest ageing, gives it the longest
    // life.
    auto* ring = new BurstParticle(x, y, z, 0.0f, direction - QUARTER_CIRCLE, maxScale, true, colour,
                                   FIND_RESOURCE(Texture, u"splashCircular"), minAgeRate);
    // A burst that created no children has nothing to insert before, so the ring is simply added.
    if (firstChild) {
        insertBefore(ring, firstChild);
    } else {
        addChild(ring);
    }
}
