#pragma once
#include "render/Camera.h"

#include <cstdint>

// A camera view that glides to a fixed point: appended to a level layer's WaypointCamera, it eases the
// camera from where the views before it left it to its own eye over `duration` seconds, after `delay`.
class FixedCamera : public Camera {
  public:
    // Cosine ease in and out.
    static constexpr int32_t DEFAULT_CURVE = 6;
    static constexpr double DEFAULT_DURATION = 1.0;

    // The point (x, y) seen from depth z (negative), kept so that the view stays inside the playing
    // area; where the area is narrower or lower than the view, its right or top bound wins.
    FixedCamera(float x, float y, float z);

    // Advances the blend until it has arrived.
    void tick(double time, double dt) override;

    int32_t curve = DEFAULT_CURVE;
    double duration = DEFAULT_DURATION;
    double elapsed = 0;
    float progress = 0.0f;
    double delay = 0;

  protected:
    // A view on the point as given.
    FixedCamera();
    // Eye and look-at x, y on the point, at depth z.
    void aimAt(float x, float y, float z);
};
