#pragma once
#include "render/Renderable.h"

// One cloud drifting left across a cut-scene: a single number u in [0, 1) picks its speed and the range
// of its size and height, so large clouds are fast and low, small ones slow and high. It removes itself
// once it has crossed the middle and is no longer drawn.
class Cloud : public Renderable {
  public:
    static constexpr float MIN_SPEED = 100.0f;
    static constexpr float SPEED_RANGE = 900.0f;

    // Two draws of the program's random generator: the scale, then the height.
    explicit Cloud(float u);

    void tick(double time, double dt) override;

    // Units per second, leftward.
    float speed;
};
