#pragma once
#include "object/RyxBase.h"
#include "util/V3.h"

// A point mass moved by the forces accumulated on it, integrated in sub-steps of at most 0.04 s.
// It has no runtime class of its own and travels only as a sub-object of its owner.
class Particle : public RyxBase {
  public:
    static constexpr float MAX_STEP = 0.04f;

    void tick(double time, double dt) override;
    // One semi-implicit Euler step; `time` is passed along unused.
    virtual void integrate(double time, double dt);
    void addPropertiesTo(PropertyContainer* list) override;

    V3 position;
    V3 oldPosition;
    V3 velocity;
    V3 acceleration;
    V3 force;
    float mass = 1.0f;
    // Constant deceleration against the motion, units per second squared; 0 is none.
    float friction = 0.0f;
    float maxSpeed = 1000000.0f;
    // Velocity damping per second, applied in every sub-step; 0 is none.
    float vdamping = 0.0f;
    bool bResetForce = true;

  protected:
    // Takes a share of the velocity away, stopping it outright rather than reversing it.
    static void dampVelocity(V3& velocity, float share);
};
