#pragma once
#include <cstdint>

class Quad;

// One character of a bitmap font: its glyph (or a composite's base letter), an accent drawn with it,
// and the spacing added to the glyph's width when the character is advanced over.
struct FontGlyph {
    // Not owned: the page texture owns its frames.
    Quad* pBaseQuad = nullptr;
    Quad* pAccentQuad = nullptr;
    int32_t spacing = 0;
    // The accent's upper-left corner relative to the character's, raw pixels, y upward.
    int32_t accentOffsetX = 0;
    int32_t accentOffsetY = 0;
};
