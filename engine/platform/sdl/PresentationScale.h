#pragma once
#include <cstdint>

namespace platform {

// How the back buffer is shown in the window: scaled to fit with its proportions kept and centred.
// Window pixels and back-buffer pixels convert through the same rectangle both ways.
class PresentationScale {
  public:
    // One window pixel per back-buffer pixel.
    static PresentationScale identity();
    // The back buffer fitted into an output of the given size; identity when either size is empty.
    static PresentationScale fit(int32_t backBufferWidth, int32_t backBufferHeight, int32_t outputWidth,
                                 int32_t outputHeight);

    // The back-buffer pixel under a window pixel (outside the picture too, as signed values).
    void toBackBuffer(int32_t& x, int32_t& y) const;
    // The window pixel showing a back-buffer pixel.
    void toWindow(int32_t& x, int32_t& y) const;
    bool isIdentity() const;

    // The picture's rectangle in the window, y downward.
    int32_t destLeft = 0;
    int32_t destTop = 0;
    int32_t destWidth = 1;
    int32_t destHeight = 1;
    int32_t backBufferWidth = 1;
    int32_t backBufferHeight = 1;
};

} // namespace platform
