#pragma once
#include "render/ParticleBurst.h"

// Glints that shrink while they spin, all with one rate.
class GlintEffect : public ParticleBurst {
  public:
    GlintEffect(int count, float x, float y, float z, float minSpeed, float maxSpeed, float direction,
                float spread, UColor colour, double ageRate);
};
