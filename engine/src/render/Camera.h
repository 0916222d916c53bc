#pragma once
#include "object/RyxBase.h"
#include "render/RectF.h"
#include "util/V3.h"

#include <ryx/platform/D3DXMath.h>

// A perspective camera looking along +z at the plane z = 0; at its default distance that plane shows
// exactly the 800 by 480 fov units. Moving the eye in x and y scrolls, in z zooms.
class Camera : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float FAR_PLANE = 1048576.0f;

    Camera();

    // Turns eye and target into the render vectors: snapped to whole units when asked, and offset by
    // the configured sub-pixel alignment.
    void tick(double time, double dt) override;
    // Sets the device's projection and view transforms.
    void render() override;
    // The transforms render sets, from the render vectors as they stand.
    D3DXMATRIX projectionMatrix() const;
    D3DXMATRIX viewMatrix() const;
    // Hook for cameras that move: called after the owning context's contents have ticked.
    virtual void updateCamera(double /*time*/, double /*dt*/) {}

    // The part of the plane at depth z that the camera shows (exact for a camera looking along +z).
    RectF getViewRect(float z) const;

    V3 eye;
    V3 lookAt;
    float aspect;
    float roll = 0.0f;
    bool bPixelSnap = true;
    V3 renderEye;
    V3 renderLookAt;

  private:
    // The alignment in world units at the current zoom.
    V3 texelOffset() const;
};
