#pragma once
#include "object/RyxBase.h"
#include "util/UColor.h"

class Texture;

// A short-lived effect: particles (its children, holding world positions) flying out from one point
// in a fan of directions. It deletes itself on the tick after its last particle is gone. Every random
// draw comes from the engine's generator, in a fixed order, particle after particle.
class ParticleBurst : public RyxBase {
  public:
    static constexpr float FULL_CIRCLE = 6.2831855f;
    static constexpr float QUARTER_CIRCLE = 1.5707964f;

    ParticleBurst(int count, float x, float y, float z, float minSpeed, float maxSpeed, float direction,
                  float spread, float minScale, float maxScale, bool bKeepAngle, UColor colour,
                  Texture* frames, double minAgeRate, double maxAgeRate);

    void tick(double time, double dt) override;

    // One draw: a fraction in [0, 1).
    static float randomFraction();

  protected:
    // A particle's flight from two draws: an angle within the fan and a speed, reduced towards the
    // fan's edges unless the fan is a full circle.
    struct Flight {
        float angle;
        float speed;
    };
    static Flight drawFlight(float minSpeed, float maxSpeed, float direction, float spread);

    // For effects that make particles of their own.
    ParticleBurst() = default;
};
