#pragma once
#include "render/Camera.h"
#include "util/V3.h"

// The camera of a level's game and sky layers. Its children are camera views (FixedCamera,
// FollowCamera) in blending order: each eases from where the views before it put the camera to its own
// target, and once a view has fully arrived the view before it goes. It also carries a decaying roll
// shake. Without views it stays at chainStart.
class WaypointCamera : public Camera {
  public:
    WaypointCamera();

    // Blends through the views, applies the shake and recomputes the render vectors (unsnapped).
    void updateCamera(double time, double dt) override;
    // Places the camera at once and drops every view.
    void jumpTo(float x, float y, float z);
    // A roll of amplitude × (duration - t) × cos(32 t), starting now.
    void shake(double amplitude, double duration);

    V3 chainStart;
    double shakeDuration = 0;
    double shakeTime = 0;
    double shakeAmplitude = 0;

  private:
    // The blended eye after this frame's view steps; arrived views delete the view before them.
    V3 blendViews(double time, double dt);
    void applyShake(double dt);
};
