#pragma once
#include "actors/PathFollower.h"

class Texture;

// A glowing insect patrolling its path, facing its way, fluttering through the frames of "firefly"
// four times a second and buzzing while Santa is near. Touching it kills a vulnerable Santa.
class Firefly : public PathFollower {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float COLLISION_SENSITIVITY = 0.25f;
    static constexpr float FLUTTERS_PER_SECOND = 4.0f;

    // The first frame of "firefly" as skin and editor icon; the ambient sound "fireflyBuzz".
    Firefly();

    // PathFollower's; outside edit mode: Santa's contact, the flutter and the pose, on the path when
    // it has one, else where the level put it.
    void tick(double time, double dt) override;

    Texture* image;
    float animationPhase = 0.0f;
};
