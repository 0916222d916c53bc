/*
 * Each cell starts as a symbol number, becomes a code point, is rendered by one of two faces and
 * ends as a coloured bitmap. The constructor first measures 'H' and 'x' to fix the baseline that
 * all drawing hangs from. renderCell then handles blanks and bars itself and sends the rest
 * through drawGlyph, which places the coverage, and outlined, which colours it. The recipe is kept
 * by reference, so it must outlive the renderer.
 */
#include "GlyphCellRenderer.h"

#include "CodePage1252.h"
#include "ContentError.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SPACE = 32;
constexpr int DELETE = 127;
constexpr int FIRST_PRINTABLE_HIGH = 0xA0;
// The accents that the fonts place over letters: ` ´ ˆ ˜ ¨ °.
constexpr int TIGHT_ACCENTS[] = {0x60, 0xB4, 0x88, 0x98, 0xA8, 0xB0};
// Cells 1 to 10 of every code page font: check mark, cancel, the four arrows, the spinner arrows, back, next.
constexpr char32_t MENU_SYMBOLS[11] = {0,      0x2714, 0x2716, 0x2190, 0x2192, 0x2191,
                                       0x2193, 0x25C0, 0x25B6, 0x21A9, 0x279C};

// The edges are inclusive, so a width is right - left + 1. The box counts as empty while right
// lies before left, as in the default values.
struct InkBox {
    int32_t left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left; }
};

InkBox inkBox(const Bitmap& cell) {
    // Starting from reversed extremes lets the first inked pixel set all four edges, and leaves
    // the box empty when no pixel has any alpha.
    InkBox box{cell.width, cell.height, -1, -1};
    for (int32_t y = 0; y < cell.height; ++y) {
        for (int32_t x = 0; x < cell.width; ++x) {
            if (alphaOf(cell.pixel(x, y)) != 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

Bitmap crop(const Bitmap& cell, int32_t left, int32_t top, int32_t width, int32_t height) {
    Bitmap result(width, height);
    result.blit(cell, left, top, width, height, 0, 0);
    return result;
}

} // namespace

GlyphCellRenderer::GlyphCellRenderer(const FontRecipe& recipe)
    : recipe(recipe), letters(recipe.face, recipe.pixelSize), symbols(recipe.symbolFace, recipe.pixelSize) {
    // With capitals at row 4 and an 'H' rising 14 pixels, the baseline is row 18. An 'x' rising 10
    // pixels then starts at row 8.
    baseline = recipe.capitalsRow + letters.render('H').top;
    lowercase = baseline - letters.render('x').top;
}

bool GlyphCellRenderer::isTightAccent(int symbol) {
    return std::find(std::begin(TIGHT_ACCENTS), std::end(TIGHT_ACCENTS), symbol) != std::end(TIGHT_ACCENTS);
}

// The order of the tests is the precedence: an override beats identity, and identity beats the
// fixed code page symbols. Blank and bar overrides return 0, since they never set a code point.
char32_t GlyphCellRenderer::codePointOf(int symbol) const {
    if (const auto it = recipe.overrides.find(symbol); it != recipe.overrides.end()) {
        return it->second.codePoint;
    }
    if (recipe.bIdentity) {
        return char32_t(symbol);
    }
    if (symbol >= 1 && symbol <= 10) {
        return MENU_SYMBOLS[symbol];
    }
    if (symbol == DOTLESS_I_SYMBOL) {
        return DOTLESS_I;
    }
    const char32_t codePoint = CodePage1252::toUnicode(uint8_t(symbol));
    // The test looks at the converted code point and not at the symbol, so symbol 0x88, which code
    // page 1252 maps to U+02C6, is still drawn. Space and the control ranges become empty cells.
    const bool bControl = codePoint <= SPACE || (codePoint >= DELETE && codePoint < FIRST_PRINTABLE_HIGH);
    return bControl ? 0 : codePoint;
}

Bitmap GlyphCellRenderer::renderCell(int symbol) const {
    if (const auto it = recipe.overrides.find(symbol); it != recipe.overrides.end()) {
        if (it->second.blankWidth > 0) {
            return Bitmap(it->second.blankWidth, 1);
        }
        if (it->second.barWidth > 0) {
            // The extra column keeps the fill colour at zero alpha: a bar of width 2 gives a
            // bitmap 3 wide with columns 0 and 1 filled, from the capitals' row down to the
            // baseline.
            Bitmap bar(it->second.barWidth + 1, baseline, FILL_COLOR & 0x00FFFFFF);
            bar.fillRect(0, recipe.capitalsRow, it->second.barWidth, baseline - recipe.capitalsRow,
                         FILL_COLOR);
            return bar;
        }
    }
    const char32_t codePoint = codePointOf(symbol);
    if (codePoint == 0) {
        return Bitmap(1, 1);
    }
    // Overridden cells and menu symbols come from the symbols face alone, even if the letters'
    // face has the glyph. Other cells try the letters' face first and fall back to the symbols
    // face.
    const bool bSymbol =
        recipe.overrides.contains(symbol) || (!recipe.bIdentity && symbol >= 1 && symbol <= 10);
    const FreeTypeFace& face = !bSymbol && letters.hasGlyph(codePoint) ? letters : symbols;
    if (!face.hasGlyph(codePoint)) {
        throw ContentError("neither " + recipe.face + " nor " + recipe.symbolFace + " has U+" +
                           std::to_string(uint32_t(codePoint)) + " for cell " + std::to_string(symbol));
    }
    const Bitmap cell = drawGlyph(face, codePoint);
    // With identity the symbols are code points, so the code page numbers of the accents do not
    // apply and nothing is cropped.
    if (recipe.bIdentity || (!isTightAccent(symbol) && symbol != CEDILLA_SYMBOL)) {
        return cell;
    }
    const InkBox box = inkBox(cell);
    if (box.empty()) {
        return cell;
    }
    // Only the sides are cropped here. Keeping the rows from the line top preserves how far the
    // cedilla hangs below the baseline.
    if (symbol == CEDILLA_SYMBOL) {
        return crop(cell, box.left, 0, box.right - box.left + 1, cell.height);
    }
    return crop(cell, box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1);
}

Bitmap GlyphCellRenderer::drawGlyph(const FreeTypeFace& face, char32_t codePoint) const {
    const RenderedGlyph glyph = face.render(codePoint);
    const int32_t o = recipe.outline;
    // A glyph that starts left of the pen is moved right to stay inside its cell. With left -2,
    // advance 10, glyph width 11 and outline 1, the shift is 2, the cell is 10 + 2 + 2 = 14 wide
    // and the ink starts at column 1, leaving column 0 to the outline.
    const int32_t shift = std::max(0, -glyph.left);
    const int32_t width = std::max({glyph.advance, glyph.left + glyph.width, 1}) + shift + 2 * o;
    const int32_t glyphTop = baseline - glyph.top;
    const int32_t height = std::max(baseline, glyphTop + glyph.rows + o);
    std::vector<float> coverage(size_t(width) * size_t(height), 0.0f);
    for (int32_t y = 0; y < glyph.rows; ++y) {
        for (int32_t x = 0; x < glyph.width; ++x) {
            const int32_t cx = o + shift + glyph.left + x;
            const int32_t cy = glyphTop + y;
            // Glyph rows above the line top have a negative cy and are cut off.
            if (cx >= 0 && cy >= 0 && cx < width && cy < height) {
                coverage[size_t(cy) * size_t(width) + size_t(cx)] = float(glyph.at(x, y)) / 255.0f;
            }
        }
    }
    return outlined(coverage, width, height);
}

Bitmap GlyphCellRenderer::outlined(const std::vector<float>& coverage, int32_t width, int32_t height) const {
    const int32_t o = recipe.outline;
    // Transparent pixels carry the colour of the glyph's edge, so that filtering adds no fringe.
    Bitmap cell(width, height, (o > 0 ? OUTLINE_COLOR : FILL_COLOR) & 0x00FFFFFF);
    // A square pen for a one-pixel outline, a round one for wider outlines.
    const int32_t reach = o * o + (o > 1 ? o / 2 : o);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const float fill = coverage[size_t(y) * size_t(width) + size_t(x)];
            float edge = fill;
            for (int32_t dy = -o; dy <= o; ++dy) {
                for (int32_t dx = -o; dx <= o; ++dx) {
                    const int32_t nx = x + dx, ny = y + dy;
                    // Outline 1 has reach 2, which admits the diagonal (1 + 1) and gives a full 3
                    // x 3 square. Outline 2 has reach 5, which admits (2, 1) but not the corner
                    // (2, 2) at 8. Outline 0 looks at the pixel alone.
                    if (dx * dx + dy * dy <= reach && nx >= 0 && ny >= 0 && nx < width && ny < height) {
                        edge = std::max(edge, coverage[size_t(ny) * size_t(width) + size_t(nx)]);
                    }
                }
            }
            // Skipping pixels without coverage nearby also keeps the division below from dividing
            // by zero.
            if (edge <= 0.0f) {
                continue;
            }
            // The edge is at least as large as the fill, so the share lies between 0 and 1. It
            // blends the colours while the edge alone sets the alpha: fill 0.25 beside full
            // coverage gives alpha 255 and a first channel of 255 * 0.25 + 20 * 0.75, rounded to
            // 79.
            const float share = fill / edge;
            auto channel = [&](int s) {
                return uint32_t(std::lround(channelOf(FILL_COLOR, s) * share +
                                            channelOf(OUTLINE_COLOR, s) * (1 - share)));
            };
            cell.pixel(x, y) =
                makeColor(uint32_t(std::lround(edge * 255.0f)), channel(16), channel(8), channel(0));
        }
    }
    return cell;
}
