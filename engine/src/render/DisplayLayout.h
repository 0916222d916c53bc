#pragma once
#include "util/V3.h"

#include <cstdint>

// A rectangle of back-buffer pixels; right and bottom are exclusive.
struct ViewportRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
};

// How the fov sits on the back buffer.
enum class ViewportFit { Stretched, Pillarboxed, Letterboxed };

// The arithmetic of fitting the fixed field of view onto a window or a display, in the single
// precision the decisions were made in.
class DisplayLayout {
  public:
    static constexpr float CLOSE_ENOUGH_RATIO = 0.2f;

    // The window's client size for a requested width: the height follows the fov, and both shrink
    // together until they fit the available space; the results are even and at least 2.
    static void fitWindow(int32_t width, float fovAspect, int32_t availableWidth, int32_t availableHeight,
                          int32_t& outWidth, int32_t& outHeight);
    // Whether a back buffer's proportion is near enough to the fov's to stretch the fov over it.
    static bool isCloseEnough(float windowRatio, float fovRatio);
    // Stretched when close enough or bars are not allowed; else bars at the sides of a relatively wider
    // back buffer, or above and below a relatively taller one.
    static ViewportFit chooseFit(int32_t width, int32_t height, float fovAspect, bool bAllowLetterbox);
    static ViewportRect viewportFor(ViewportFit fit, int32_t width, int32_t height, float fovAspect);
    // World units per screen pixel in x and y, and an overall factor in z, for a viewport size.
    static V3 pixelScaleFor(int32_t viewportWidth, int32_t viewportHeight, int32_t fovWidth,
                            int32_t fovHeight);
    // A back-buffer pixel position in fov units, y upward from the viewport's bottom edge, clamped to it.
    static V3 screenToFov(const ViewportRect& viewport, int32_t fovWidth, int32_t fovHeight, float x, float y,
                          float z);

  private:
    static int32_t roundDownToEven(int32_t value) { return value & ~1; }
    // (v - a) / (b - a) clamped to [0, 1]; 0 when a = b.
    static float fraction(float v, float a, float b);
};
