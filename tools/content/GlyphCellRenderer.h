#pragma once
#include "Bitmap.h"
#include "FontRecipe.h"
#include "FreeTypeFace.h"

// Draws the glyph cells of a font: white glyphs (optionally with a dark outline) hanging from the line top,
// the baseline placed so that capital letters start at the recipe's row. A cell is as wide as the glyph's
// advance and reaches from the line top down to the baseline or the glyph's lowest pixel; accents are cropped
// tight (the cedilla keeps its height), so that the font can centre them over letters.
class GlyphCellRenderer {
  public:
    static constexpr UColor FILL_COLOR = 0xFFFFFFFF;
    static constexpr UColor OUTLINE_COLOR = 0xFF141A33;
    // Symbol 127 of the code page fonts is the dotless i, the base of ì, í, î and ï.
    static constexpr int DOTLESS_I_SYMBOL = 127;
    static constexpr char32_t DOTLESS_I = 0x0131;
    static constexpr int CEDILLA_SYMBOL = 0xB8;

    explicit GlyphCellRenderer(const FontRecipe& recipe);

    Bitmap renderCell(int symbol) const;
    // The code point a cell shows; 0 for an empty cell.
    char32_t codePointOf(int symbol) const;
    static bool isTightAccent(int symbol);

    // Rows from the cell top: the baseline, and the first rows of 'H' and 'x' as drawn.
    int32_t baselineRow() const { return baseline; }
    int32_t lowercaseRow() const { return lowercase; }

  private:
    Bitmap drawGlyph(const FreeTypeFace& face, char32_t codePoint) const;
    Bitmap outlined(const std::vector<float>& coverage, int32_t width, int32_t height) const;

    const FontRecipe& recipe;
    FreeTypeFace letters;
    FreeTypeFace symbols;
    int32_t baseline = 0;
    int32_t lowercase = 0;
};
