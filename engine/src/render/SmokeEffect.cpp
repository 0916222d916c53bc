/*
 * Fixes just two arguments of ParticleBurst, the texture and a flag that is false here and true in
 * SplashEffect; counts, ranges and colour pass through unchanged.
 */
#include "render/SmokeEffect.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Texture.h"

SmokeEffect::SmokeEffect(int count, float x, float y, float z, float minSpeed, float maxSpeed,
                         float direction, float spread, float minScale, float maxScale, UColor colour,
                         double minAgeRate, double maxAgeRate)
    : ParticleBurst(count, x, y, z, minSpeed, maxSpeed, direction, spread, minScale, maxScale, false, colour,
                    FIND_RESOURCE(Texture, u"smoke"), minAgeRate, maxAgeRate) {}
