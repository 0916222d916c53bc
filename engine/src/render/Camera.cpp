/*
 * Turns an eye, a target and a roll into Direct3D projection and view transforms. tick derives the
 * render vectors from eye and lookAt, and render hands the matrices built from them to the device,
 * so a moved eye is drawn only after the next tick.
 */
#include "render/Camera.h"

#include "core/Ryx.h"
#include "render/RyxGraphics.h"

#include <ryx/platform/D3DXMath.h>

#include <cmath>

namespace {

BasicLink* createCamera() {
    return new Camera;
}

constexpr float FOV_WIDTH = static_cast<float>(RyxGraphics::FOV_WIDTH);
constexpr float FOV_HEIGHT = static_cast<float>(RyxGraphics::FOV_HEIGHT);

V3 snapped(const V3& point, const V3& offset, bool bSnap) {
    if (!bSnap) {
        return V3(point.x + offset.x, point.y + offset.y, point.z);
    }
    // Truncation goes toward zero, so -3.7 becomes -3; the offset is added afterwards, or the snap
    // would remove it.
    return V3(std::trunc(point.x) + offset.x, std::trunc(point.y) + offset.y, point.z);
}

D3DXVECTOR3 toD3DX(const V3& v) {
    return {v.x, v.y, v.z};
}

} // namespace

RuntimeClass Camera::classRecord(u"Camera", &RyxBase::classRecord, createCamera);

Camera::Camera() : eye(0.0f, 0.0f, -FOV_WIDTH / 2.0f), aspect(FOV_HEIGHT / FOV_WIDTH) {
    // Fills the render vectors, so the matrices can be built before the first regular tick.
    tick(0.0, 0.0);
}

V3 Camera::texelOffset() const {
    const RyxGraphics* graphics = ryx ? ryx->pRyxGraphics.get() : nullptr;
    if (!graphics || graphics->viewportWidth <= 0 || graphics->viewportHeight <= 0) {
        return V3();
    }
    // An eye 400 units away with fovWidth 800 gives zoom 1; farther away the factor stays capped
    // at 1.
    const float zoom = (lookAt.z - eye.z) / (static_cast<float>(graphics->fovWidth) * 0.5f);
    const float s = zoom > 1.0f ? 1.0f : zoom;
    return V3(graphics->texelAlignment.x *
                  (static_cast<float>(graphics->fovWidth) / static_cast<float>(graphics->viewportWidth)) * s,
              graphics->texelAlignment.y *
                  (static_cast<float>(graphics->fovHeight) / static_cast<float>(graphics->viewportHeight)) *
                  s,
              0.0f);
}

void Camera::tick(double, double) {
    const V3 offset = texelOffset();
    renderEye = snapped(eye, offset, bPixelSnap);
    renderLookAt = snapped(lookAt, offset, bPixelSnap);
}

void Camera::render() {
    RyxGraphics* graphics = ryx ? ryx->pRyxGraphics.get() : nullptr;
    if (!graphics || !graphics->dxDevice) {
        return;
    }
    graphics->dxDevice->setTransform(D3DTS_PROJECTION, projectionMatrix());
    graphics->dxDevice->setTransform(D3DTS_VIEW, viewMatrix());
}

D3DXMATRIX Camera::projectionMatrix() const {
    D3DXMATRIX projection;
    // A width of 2 at near distance 1 makes the visible half width equal the distance: 400 units
    // away, 800 are visible.
    D3DXMatrixPerspectiveLH(&projection, 2.0f, 2.0f * aspect, 1.0f, FAR_PLANE);
    return projection;
}

D3DXMATRIX Camera::viewMatrix() const {
    const D3DXVECTOR3 up{std::sin(roll), std::cos(roll), 0.0f};
    const D3DXVECTOR3 from = toD3DX(renderEye);
    const D3DXVECTOR3 to = toD3DX(renderLookAt);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &from, &to, &up);
    return view;
}

RectF Camera::getViewRect(float z) const {
    // With eye z -400 and z 0, d is 400: the rectangle reaches 400 to each side and 240 up and
    // down. It follows the unsnapped eye.
    const float d = z - eye.z;
    return RectF{eye.x - d, eye.y + d * aspect, eye.x + d, eye.y - d * aspect};
}
