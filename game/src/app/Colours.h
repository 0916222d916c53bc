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

// Prompts and captions on the game's dark blue panels: frost light, well readable there.
constexpr uint32_t COLOUR_PANEL_TEXT = 0xFFD6E4F5u;
// Text on light art such as the speech bubbles: the outline ink.
constexpr uint32_t COLOUR_INK = 0xFF141A33u;
// The key cap behind a key name on light art: the night blue of the panels.
constexpr uint32_t COLOUR_KEY_CAP = 0xFF1B2A4Eu;
