/*
 * Moves the camera by folding its child views, in list order, into one eye position each frame.
 * updateCamera copies the result to eye and to the x and y of lookAt, then adds the shake's roll
 * before Camera::tick, so that the tick works with this frame's values.
 */
#include "level/WaypointCamera.h"

#include "level/FixedCamera.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double SHAKE_FREQUENCY = 32.0;
} // namespace

WaypointCamera::WaypointCamera() : chainStart(eye) {
    bPixelSnap = false;
}

void WaypointCamera::updateCamera(double time, double dt) {
    const V3 blended = blendViews(time, dt);
    eye = blended;
    lookAt.x = blended.x;
    lookAt.y = blended.y;
    applyShake(dt);
    Camera::tick(time, dt);
}

V3 WaypointCamera::blendViews(double time, double dt) {
    V3 point = chainStart;
    FixedCamera* previous = nullptr;
    for (BasicLink* node = firstChild; node;) {
        auto* view = static_cast<FixedCamera*>(node);
        // Step on before anything can be destroyed, so the loop never reads a link from a deleted
        // view.
        node = node->next;
        // A waiting view only counts down; it is neither ticked nor blended.
        if (view->delay > 0) {
            view->delay -= dt;
            previous = view;
            continue;
        }
        view->tick(time, dt);
        point = V3::interpolate(point, view->eye, view->progress, view->curve);
        if (previous && view->progress >= 1.0f) {
            previous->destroy();
        }
        previous = view;
    }
    return point;
}

void WaypointCamera::applyShake(double dt) {
    if (shakeTime >= shakeDuration) {
        return;
    }
    shakeTime = std::clamp(shakeTime + dt, 0.0, shakeDuration);
    // The factor (shakeDuration - shakeTime) reaches 0 on the last step, leaving the roll at 0
    // when later calls return early.
    roll = static_cast<float>(std::cos(SHAKE_FREQUENCY * shakeTime) * (shakeDuration - shakeTime) *
                              shakeAmplitude);
}

void WaypointCamera::jumpTo(float x, float y, float z) {
    chainStart = V3(x, y, z);
    eye = chainStart;
    lookAt.x = x;
    lookAt.y = y;
    // Leftover views would pull the camera away from the new chainStart on the next blend.
    while (firstChild) {
        static_cast<RyxBase*>(firstChild)->destroy();
    }
}

void WaypointCamera::shake(double amplitude, double duration) {
    shakeAmplitude = amplitude;
    shakeDuration = duration;
    shakeTime = 0;
}
