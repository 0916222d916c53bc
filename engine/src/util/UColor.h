#pragma once
#include <algorithm>
#include <cstdint>

// A colour 0xAARRGGBB: the pixel format of every image and texture, held little-endian (B, G, R, A).
using UColor = uint32_t;

// The colour dimmer: red, green and blue times the factor (0 to 1), each truncated towards zero;
// alpha unchanged. A factor outside 0 to 1 is clamped to it.
constexpr UColor scaledRGB(UColor color, float factor) {
    const float clampedFactor = std::clamp(factor, 0.0f, 1.0f);
    UColor scaled = color & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const auto channel = static_cast<float>((color >> shift) & 0xFFu);
        scaled |= static_cast<UColor>(channel * clampedFactor) << shift;
    }
    return scaled;
}
