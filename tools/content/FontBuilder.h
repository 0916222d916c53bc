#pragma once
#include "Bitmap.h"
#include "FontRecipe.h"
#include "FrameList.h"

#include <string>
#include <vector>

// The measurements of a built font, in raw pixels, as the game's font reads them from the cells.
struct FontMetrics {
    int32_t lineHeight = 0;
    // The height of the 'A' cell (0 when the font has none).
    int32_t baseline = 0;
    int32_t capitalsRow = 0;
    int32_t lowercaseRow = 0;
    int32_t cells = 0;
    int32_t pages = 0;
};

// Makes the glyph pages of a font from its recipe: one cell per symbol in symbol order, laid out left to
// right and top to bottom with gaps, over as many pages (at most 512 x 512 pixels each) as the recipe names.
class FontBuilder {
  public:
    static constexpr int32_t MAX_PAGE_SIDE = 512;
    static constexpr int32_t CELL_GAP = 2;

    // Throws ContentError when a face is missing a glyph, the lower-case row misses the recipe's, or the
    // cells need another number of pages.
    explicit FontBuilder(const FontRecipe& recipe);

    // Writes each page as its image (TGA) with its skin information file ("<image>.ini").
    void writePages(const std::vector<std::string>& imagePaths) const;

    struct Page {
        Bitmap image;
        FrameList frames;
    };
    std::vector<Page> pages;
    std::vector<Bitmap> cells;
    FontMetrics metrics;

  private:
    void layOut(const FontRecipe& recipe);
};
