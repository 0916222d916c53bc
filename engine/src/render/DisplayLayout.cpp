/*
 * Turns a requested size and the fov's proportion into a window size, a viewport inside the back
 * buffer, and the scales and positions that go with it. fovAspect is height over width, so 0.75
 * stands for a 4:3 view. chooseFit picks the kind of fit and viewportFor turns that choice into a
 * rectangle, whose size suits pixelScaleFor and whose edges suit screenToFov. No state is kept
 * between calls.
 */
#include "render/DisplayLayout.h"

#include <algorithm>
#include <cmath>

namespace {
// A back buffer has at least this many pixels each way, so the viewport and its scales stay defined.
constexpr int32_t MINIMUM_SIZE = 2;
constexpr float SMALL_VIEWPORT = 0.85f;
constexpr float LARGE_VIEWPORT = 1.5f;
} // namespace

void DisplayLayout::fitWindow(int32_t width, float fovAspect, int32_t availableWidth, int32_t availableHeight,
                              int32_t& outWidth, int32_t& outHeight) {
    int32_t w = width;
    int32_t h = static_cast<int32_t>(fovAspect * static_cast<float>(width));
    // An available size of 0 or less sets no limit. Width is limited first, then height from the
    // already reduced values: 1600 at 0.75 gives 1600x1200, and 1280x720 available cuts that to
    // 1280x960, then to 960x720.
    if (availableWidth > 0 && w > availableWidth) {
        const float s = static_cast<float>(availableWidth) / static_cast<float>(width);
        w = static_cast<int32_t>(static_cast<float>(width) * s);
        h = static_cast<int32_t>(static_cast<float>(h) * s);
    }
    if (availableHeight > 0 && h > availableHeight) {
        const float s = static_cast<float>(availableHeight) / static_cast<float>(h);
        w = static_cast<int32_t>(static_cast<float>(w) * s);
        h = static_cast<int32_t>(static_cast<float>(h) * s);
    }
    outWidth = std::max(roundDownToEven(w), MINIMUM_SIZE);
    outHeight = std::max(roundDownToEven(h), MINIMUM_SIZE);
}

bool DisplayLayout::isCloseEnough(float windowRatio, float fovRatio) {
    return std::fabs(windowRatio - fovRatio) < CLOSE_ENOUGH_RATIO;
}

ViewportFit DisplayLayout::chooseFit(int32_t width, int32_t height, float fovAspect, bool bAllowLetterbox) {
    const float windowRatio = static_cast<float>(width) / static_cast<float>(height);
    // The ratio here is width over height, hence the inverted fovAspect. With bars allowed and
    // 0.75, 1280x1024 gives 1.25 against 1.333 and stretches, while 1920x1080 gives 1.778 and does
    // not.
    if (isCloseEnough(windowRatio, 1.0f / fovAspect) || !bAllowLetterbox) {
        return ViewportFit::Stretched;
    }
    return fovAspect > static_cast<float>(height) / static_cast<float>(width) ? ViewportFit::Pillarboxed
                                                                              : ViewportFit::Letterboxed;
}

ViewportRect DisplayLayout::viewportFor(ViewportFit fit, int32_t width, int32_t height, float fovAspect) {
    ViewportRect rect{0, 0, width, height};
    if (fit == ViewportFit::Pillarboxed) {
        // At 1920x1080 and 0.75 the viewport is 1440 wide, from 240 to 1680.
        const int32_t viewportWidth =
            roundDownToEven(static_cast<int32_t>(static_cast<float>(height) / fovAspect));
        rect.left = (width - viewportWidth) / 2;
        rect.right = rect.left + viewportWidth;
    } else if (fit == ViewportFit::Letterboxed) {
        const int32_t viewportHeight =
            roundDownToEven(static_cast<int32_t>(fovAspect * static_cast<float>(width)));
        rect.top = (height - viewportHeight) / 2;
        rect.bottom = rect.top + viewportHeight;
    }
    return rect;
}

V3 DisplayLayout::pixelScaleFor(int32_t viewportWidth, int32_t viewportHeight, int32_t fovWidth,
                                int32_t fovHeight) {
    const float e = static_cast<float>(viewportWidth) / static_cast<float>(fovWidth);
    V3 scale(static_cast<float>(fovWidth) / static_cast<float>(viewportWidth),
             static_cast<float>(fovHeight) / static_cast<float>(viewportHeight), 1.0f);
    // Below 0.85 viewport pixels per fov unit the factors are halved: 640 pixels over 800 units
    // give 1.25 * 0.5 = 0.625 in x, and z becomes 0.5.
    if (e < SMALL_VIEWPORT) {
        scale.x *= 0.5f;
        scale.y *= 0.5f;
        scale.z = 0.5f;
    } else if (e >= LARGE_VIEWPORT) {
        scale = V3(1.0f, 1.0f, 1.0f);
    }
    return scale;
}

float DisplayLayout::fraction(float v, float a, float b) {
    if (a == b) {
        return 0.0f;
    }
    return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

V3 DisplayLayout::screenToFov(const ViewportRect& viewport, int32_t fovWidth, int32_t fovHeight, float x,
                              float y, float z) {
    // Passing bottom as the start of the range flips y: with top 0 and bottom 600, pixel row 150
    // gives (150 - 600) / (0 - 600) = 0.75 of fovHeight.
    return V3(static_cast<float>(fovWidth) *
                  fraction(x, static_cast<float>(viewport.left), static_cast<float>(viewport.right)),
              static_cast<float>(fovHeight) *
                  fraction(y, static_cast<float>(viewport.bottom), static_cast<float>(viewport.top)),
              z);
}
