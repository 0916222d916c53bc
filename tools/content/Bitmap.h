#pragma once
#include "util/UColor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// An image being made or inspected by the content tools: 32-bit pixels 0xAARRGGBB, rows top to bottom.
class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(int32_t width, int32_t height, UColor fill = 0);

    UColor pixel(int32_t x, int32_t y) const { return pixels[index(x, y)]; }
    UColor& pixel(int32_t x, int32_t y) { return pixels[index(x, y)]; }
    bool contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    // Pixels outside the bitmap are left out.
    void fillRect(int32_t left, int32_t top, int32_t rectWidth, int32_t rectHeight, UColor color);
    void outlineRect(int32_t left, int32_t top, int32_t rectWidth, int32_t rectHeight, UColor color);
    // Copies a rectangle of another bitmap to (x, y); parts outside either bitmap are left out.
    void blit(const Bitmap& source, int32_t sourceLeft, int32_t sourceTop, int32_t rectWidth,
              int32_t rectHeight, int32_t x, int32_t y);
    // Draws the source over this bitmap at (x, y), blending by the source's alpha.
    void blend(const Bitmap& source, int32_t x, int32_t y);

    // Gives fully transparent pixels the colour of their visible neighbours, up to `reach` pixels out, so
    // that filtering at a sprite's edge blends towards the sprite's own colour instead of black.
    void bleedIntoTransparent(int reach);

    int32_t width = 0;
    int32_t height = 0;
    std::vector<UColor> pixels;

  private:
    size_t index(int32_t x, int32_t y) const { return size_t(y) * size_t(width) + size_t(x); }
};

constexpr uint32_t alphaOf(UColor color) {
    return color >> 24;
}
constexpr uint32_t channelOf(UColor color, int shift) {
    return (color >> shift) & 0xFF;
}
constexpr UColor makeColor(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}
