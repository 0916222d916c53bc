#pragma once
#include "render/Renderable.h"

// A glint: the first frame of the texture "glint" flying out, shrinking from 1.5 to nothing and turning
// four radians over its life.
class GlintParticle : public Renderable {
  public:
    static constexpr float START_SIZE = 1.5f;
    static constexpr float TURN_PER_LIFE = 4.0f;

    // Takes one random draw for its starting spin.
    GlintParticle(float x, float y, float z, float distance, float angle, UColor colour, double ageRate);

    void tick(double time, double dt) override;

    V3 startPosition;
    V3 endPosition;
    double ageRate;
    float spin;
};
