/*
 * Computes a new camera eye from one frame's input: first the wheel zoom, then the middle-button
 * pan, which uses the depth the zoom left.
 */
#include "editor/EditorViewSteering.h"

#include "input/RyxInput.h"
#include "render/RyxGraphics.h"

#include <algorithm>

#include <ryx/platform/Window.h>

V3 EditorViewSteering::steer(V3 eye, const V3& pointer, const RyxInput& input) {
    const float wheel = input.pointerDelta.z;
    if (wheel < 0.0f) {
        // Halving the offset and the depth together zooms about the pointer: eye x 10 with pointer
        // x 30 becomes 20.
        eye = V3(eye.x + (pointer.x - eye.x) / 2.0f, eye.y + (pointer.y - eye.y) / 2.0f,
                 clampDepth(eye.z / 2.0f));
    } else if (wheel > 0.0f) {
        eye = V3(eye.x - (pointer.x - eye.x), eye.y - (pointer.y - eye.y), clampDepth(eye.z * 2.0f));
    }
    if (input.isMouseButtonDown(platform::MOUSE_BUTTON_MIDDLE)) {
        const float k = -eye.z / (RyxGraphics::FOV_WIDTH / 2.0f);
        const V3& moved = input.pointerDelta;
        eye = V3(eye.x - k * moved.x, eye.y - k * moved.y, clampDepth(eye.z - k * moved.z));
    }
    return eye;
}

float EditorViewSteering::clampDepth(float z) {
    // Depths are negative, so the farthest one is the lower bound.
    return std::clamp(z, FARTHEST_DEPTH, NEAREST_DEPTH);
}
