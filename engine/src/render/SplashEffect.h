#pragma once
#include "render/ParticleBurst.h"

// Droplets pointing along their flight from the texture "splash", over a ring from "splashCircular"
// that stays in place beneath them for the longest life a droplet can have.
class SplashEffect : public ParticleBurst {
  public:
    SplashEffect(int count, float x, float y, float z, float minSpeed, float maxSpeed, float direction,
                 float spread, float minScale, float maxScale, UColor colour, double minAgeRate,
                 double maxAgeRate);
};
