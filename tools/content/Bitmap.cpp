/*
 * Draws on and combines 32-bit images held as one row-major pixel array. The drawing methods clip
 * to the bitmap, because pixel() itself checks no bounds. blit() copies pixels with their alpha,
 * blend() mixes them, and bleedIntoTransparent() changes only the colour of pixels that stay
 * invisible.
 */
#include "Bitmap.h"

#include <algorithm>

Bitmap::Bitmap(int32_t width, int32_t height, UColor fill)
    : width(width), height(height), pixels(size_t(width) * size_t(height), fill) {}

void Bitmap::fillRect(int32_t left, int32_t top, int32_t rectWidth, int32_t rectHeight, UColor color) {
    // Clipping first keeps the loops free of bounds checks: left -3 with width 5 fills columns 0
    // and 1. A rectangle wholly outside gives x1 <= x0 or y1 <= y0 and draws nothing.
    const int32_t x0 = std::max(left, 0);
    const int32_t y0 = std::max(top, 0);
    const int32_t x1 = std::min(left + rectWidth, width);
    const int32_t y1 = std::min(top + rectHeight, height);
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            pixel(x, y) = color;
        }
    }
}

void Bitmap::outlineRect(int32_t left, int32_t top, int32_t rectWidth, int32_t rectHeight, UColor color) {
    fillRect(left, top, rectWidth, 1, color);
    fillRect(left, top + rectHeight - 1, rectWidth, 1, color);
    fillRect(left, top, 1, rectHeight, color);
    fillRect(left + rectWidth - 1, top, 1, rectHeight, color);
}

void Bitmap::blit(const Bitmap& source, int32_t sourceLeft, int32_t sourceTop, int32_t rectWidth,
                  int32_t rectHeight, int32_t x, int32_t y) {
    for (int32_t row = 0; row < rectHeight; ++row) {
        for (int32_t column = 0; column < rectWidth; ++column) {
            const int32_t sx = sourceLeft + column;
            const int32_t sy = sourceTop + row;
            if (source.contains(sx, sy) && contains(x + column, y + row)) {
                pixel(x + column, y + row) = source.pixel(sx, sy);
            }
        }
    }
}

namespace {

// Adding 127 rounds to the nearest value: over 200, under 100, alpha 128 gives 38427 / 255 = 150.
// Alpha 255 returns over exactly and alpha 0 returns under.
uint32_t mix(uint32_t over, uint32_t under, uint32_t alpha) {
    return (over * alpha + under * (255 - alpha) + 127) / 255;
}

} // namespace

void Bitmap::blend(const Bitmap& source, int32_t x, int32_t y) {
    for (int32_t row = 0; row < source.height; ++row) {
        for (int32_t column = 0; column < source.width; ++column) {
            if (!contains(x + column, y + row)) {
                continue;
            }
            const UColor over = source.pixel(column, row);
            UColor& under = pixel(x + column, y + row);
            const uint32_t a = alphaOf(over);
            // The larger alpha is kept, so drawing on an opaque bitmap leaves it opaque.
            under = makeColor(std::max(alphaOf(under), a), mix(channelOf(over, 16), channelOf(under, 16), a),
                              mix(channelOf(over, 8), channelOf(under, 8), a),
                              mix(channelOf(over, 0), channelOf(under, 0), a));
        }
    }
}

void Bitmap::bleedIntoTransparent(int reach) {
    // Filled pixels keep alpha 0, so alpha cannot tell later passes which pixels already have a
    // colour; this array does.
    std::vector<bool> known(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        known[i] = alphaOf(pixels[i]) != 0;
    }
    constexpr int32_t NEIGHBOURS[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int pass = 0; pass < reach; ++pass) {
        // Each pass reads the old state and writes to copies, so colour moves exactly one pixel
        // per pass. Written in place, it would run along a whole row within one scan.
        std::vector<bool> next = known;
        std::vector<UColor> result = pixels;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                if (known[index(x, y)]) {
                    continue;
                }
                uint32_t red = 0, green = 0, blue = 0, count = 0;
                for (const auto& offset : NEIGHBOURS) {
                    const int32_t nx = x + offset[0];
                    const int32_t ny = y + offset[1];
                    if (contains(nx, ny) && known[index(nx, ny)]) {
                        const UColor c = pixels[index(nx, ny)];
                        red += channelOf(c, 16);
                        green += channelOf(c, 8);
                        blue += channelOf(c, 0);
                        ++count;
                    }
                }
                if (count > 0) {
                    // The plain average of the known neighbours: reds 200 and 100 give 150.
                    result[index(x, y)] = makeColor(0, red / count, green / count, blue / count);
                    next[index(x, y)] = true;
                }
            }
        }
        pixels = std::move(result);
        known = std::move(next);
    }
}
