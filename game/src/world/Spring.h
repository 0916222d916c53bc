#pragma once
#include "world/Particle.h"

// A particle pulled back to its rest point, with damping applied once per tick.
class Spring : public Particle {
  public:
    void tick(double time, double dt) override;
    void addPropertiesTo(PropertyContainer* list) override;

    V3 restPoint;
    float k = 1.0f;
    // Velocity damping per second, applied once per tick.
    float damping = 0.0f;
};
