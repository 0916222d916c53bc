#pragma once
#include <cstdint>

// Colours the game draws with, 0xAARRGGBB.
constexpr uint32_t COLOUR_WHITE = 0xFFFFFFFFu;
constexpr uint32_t COLOUR_OPAQUE_BLACK = 0xFF000000u;
constexpr uint32_t COLOUR_RGB_MASK = 0x00FFFFFFu;
constexpr int COLOUR_ALPHA_SHIFT = 24;

// The colour's red, green and blue with the alpha given (0 to 255).
constexpr uint32_t withAlpha(uint32_t colour, uint32_t alpha) {
    return (colour & COLOUR_RGB_MASK) | (alpha << COLOUR_ALPHA_SHIFT);
}
