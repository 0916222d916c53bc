#pragma once
#include "render/ParticleBurst.h"

// Puffs from the texture "smoke", each at a random rotation.
class SmokeEffect : public ParticleBurst {
  public:
    SmokeEffect(int count, float x, float y, float z, float minSpeed, float maxSpeed, float direction,
                float spread, float minScale, float maxScale, UColor colour, double minAgeRate,
                double maxAgeRate);
};
