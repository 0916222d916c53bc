/*
 * Places a camera over a point within the playing area and advances its blend from 0 to 1.
 */
#include "level/FixedCamera.h"

#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "render/RyxGraphics.h"

#include <algorithm>

FixedCamera::FixedCamera() = default;

FixedCamera::FixedCamera(float x, float y, float z) {
    const GameController::PlayingArea& area = requireGameController(u"FixedCamera::FixedCamera")->playingArea;
    // At depth z the view is twice -z wide, so its half width is simply -z.
    const float halfWidth = -z;
    const float halfHeight = -z * static_cast<float>(RyxGraphics::FOV_HEIGHT) / RyxGraphics::FOV_WIDTH;
    x = std::min(std::max(x, area.left + halfWidth), area.right - halfWidth);
    y = std::min(std::max(y, area.bottom + halfHeight), area.top - halfHeight);
    aimAt(x, y, z);
}

void FixedCamera::aimAt(float x, float y, float z) {
    eye = V3(x, y, z);
    lookAt.x = x;
    lookAt.y = y;
}

void FixedCamera::tick(double, double dt) {
    if (progress >= 1.0f) {
        return;
    }
    elapsed += dt;
    // A zero duration arrives at once instead of dividing by zero.
    progress = duration == 0 ? 1.0f : std::clamp(static_cast<float>(elapsed / duration), 0.0f, 1.0f);
}
