#pragma once
#include "level/FixedCamera.h"

// A camera view that glides to Santa and then keeps following him: he may move 10 % of the view's
// width (and height) from its centre before the view moves, and the view stays inside the playing
// area. It sees the level from the default depth.
class FollowCamera : public FixedCamera {
  public:
    // The view starts on the level controller's hero.
    FollowCamera();

    // The blend step, then the follow step.
    void tick(double time, double dt) override;
};
