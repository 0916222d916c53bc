#pragma once
#include "util/V3.h"

class RyxInput;

// The editor's view controls on a camera eye: the wheel zooms by 2 about the pointer (down in, up out),
// the held middle button pans with the pointer; the eye stays between 25 and 6400 units in front of the
// plane.
class EditorViewSteering {
  public:
    static constexpr float NEAREST_DEPTH = -25.0f;
    static constexpr float FARTHEST_DEPTH = -6400.0f;

    // The eye after this frame's wheel and middle-button movement, with the pointer in the same space.
    static V3 steer(V3 eye, const V3& pointer, const RyxInput& input);
    static float clampDepth(float z);
};
