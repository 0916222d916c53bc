/*
 * Computes the centred rectangle that shows the back buffer in the window, and converts pixel
 * positions through it in both directions.
 */
#include "PresentationScale.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Maps pixel index i of a row of `from` pixels onto a row of `to` pixels through the pixel's centre.
int32_t mapPixel(int32_t i, int32_t from, int32_t to) {
    // Flooring, unlike a cast alone, keeps positions left of the picture negative: -1 mapped from
    // 640 to 320 pixels gives -0.25, hence -1 and not 0.
    return static_cast<int32_t>(std::floor((i + 0.5) * to / from));
}

} // namespace

PresentationScale PresentationScale::identity() {
    return PresentationScale();
}

PresentationScale PresentationScale::fit(int32_t backBufferWidth, int32_t backBufferHeight,
                                         int32_t outputWidth, int32_t outputHeight) {
    if (backBufferWidth <= 0 || backBufferHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) {
        return identity();
    }
    // The smaller ratio makes both sides fit: 640x480 in 1920x1080 takes 2.25, giving 1440x1080
    // with destLeft 240 and destTop 0.
    const double scale = std::min(static_cast<double>(outputWidth) / backBufferWidth,
                                  static_cast<double>(outputHeight) / backBufferHeight);
    PresentationScale result;
    result.backBufferWidth = backBufferWidth;
    result.backBufferHeight = backBufferHeight;
    // At least one pixel remains however extreme the proportions, so toBackBuffer never divides by
    // zero.
    result.destWidth = std::clamp(static_cast<int32_t>(std::lround(backBufferWidth * scale)), 1, outputWidth);
    result.destHeight =
        std::clamp(static_cast<int32_t>(std::lround(backBufferHeight * scale)), 1, outputHeight);
    result.destLeft = (outputWidth - result.destWidth) / 2;
    result.destTop = (outputHeight - result.destHeight) / 2;
    return result;
}

void PresentationScale::toBackBuffer(int32_t& x, int32_t& y) const {
    // The border comes off before scaling, and toWindow adds it back after scaling.
    x = mapPixel(x - destLeft, destWidth, backBufferWidth);
    y = mapPixel(y - destTop, destHeight, backBufferHeight);
}

void PresentationScale::toWindow(int32_t& x, int32_t& y) const {
    x = destLeft + mapPixel(x, backBufferWidth, destWidth);
    y = destTop + mapPixel(y, backBufferHeight, destHeight);
}

bool PresentationScale::isIdentity() const {
    return destLeft == 0 && destTop == 0 && destWidth == backBufferWidth && destHeight == backBufferHeight;
}

} // namespace platform
