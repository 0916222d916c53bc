#pragma once
#include <ryx/platform/D3DTypes.h>

// A rectangle in world units with y growing upward (top > bottom), which can draw itself untextured
// in the current view.
struct RectF {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    void drawFilledRect(D3DCOLOR color) const;
    void drawRectOutline(D3DCOLOR color) const;
    // The segment from (left, top) to (right, bottom); it shows in the start colour, an end colour of 0
    // meaning the start colour.
    void drawLine(D3DCOLOR startColor, D3DCOLOR endColor) const;
};
