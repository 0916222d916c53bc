#pragma once
#include "util/V3.h"

#include <cstdint>

// Window pixels (client area, y downward) and screen coordinates (the field of view laid over the
// viewport, y upward from its bottom edge) converted both ways. Points outside the viewport land on
// its edge.
class ScreenMapping {
  public:
    static constexpr int32_t DEFAULT_FOV_WIDTH = 800;
    static constexpr int32_t DEFAULT_FOV_HEIGHT = 480;

    V3 windowToScreen(const V3& window) const;
    V3 screenToWindow(const V3& screen) const;

    // The viewport in window pixels, right and bottom exclusive.
    int32_t viewportLeft = 0;
    int32_t viewportTop = 0;
    int32_t viewportBottom = DEFAULT_FOV_HEIGHT;
    int32_t viewportRight = DEFAULT_FOV_WIDTH;
    int32_t fovWidth = DEFAULT_FOV_WIDTH;
    int32_t fovHeight = DEFAULT_FOV_HEIGHT;
};
