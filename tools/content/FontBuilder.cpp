/*
 * Renders a font's glyph cells and packs them, in symbol order, into page images with matching
 * frame lists. The constructor does all the work: it renders each cell, takes the metrics from the
 * results and then calls layOut(), which needs the final line height. writePages() only saves the
 * finished pages.
 */
#include "FontBuilder.h"

#include "ContentError.h"
#include "GlyphCellRenderer.h"
#include "ImageWriter.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

constexpr int LOWERCASE_TOLERANCE = 1;

struct Placement {
    int32_t page = 0, x = 0, y = 0;
};

} // namespace

FontBuilder::FontBuilder(const FontRecipe& recipe) {
    const GlyphCellRenderer renderer(recipe);
    for (int symbol = recipe.firstCell; symbol <= recipe.lastCell; ++symbol) {
        cells.push_back(renderer.renderCell(symbol));
        // The tallest cell sets the height of every row, so layOut() can run only after this loop.
        metrics.lineHeight = std::max(metrics.lineHeight, cells.back().height);
        if (renderer.codePointOf(symbol) == U'A') {
            metrics.baseline = cells.back().height;
        }
    }
    metrics.capitalsRow = recipe.capitalsRow;
    metrics.lowercaseRow = renderer.lowercaseRow();
    metrics.cells = int32_t(cells.size());
    // A negative row in the recipe turns this check off. With row 12 in the recipe, a measured 11
    // or 13 passes and 14 throws.
    if (recipe.lowercaseRow >= 0 &&
        std::abs(metrics.lowercaseRow - recipe.lowercaseRow) > LOWERCASE_TOLERANCE) {
        throw ContentError("lower-case letters start at row " + std::to_string(metrics.lowercaseRow) +
                           ", the font is set up for row " + std::to_string(recipe.lowercaseRow) +
                           ": change the size or the face");
    }
    layOut(recipe);
}

void FontBuilder::layOut(const FontRecipe& recipe) {
    const int32_t rowStep = metrics.lineHeight + CELL_GAP;
    std::vector<Placement> placements;
    Placement at;
    std::vector<int32_t> pageWidths(1, 0), pageHeights(1, 0);
    for (const Bitmap& cell : cells) {
        if (cell.width > MAX_PAGE_SIDE || metrics.lineHeight > MAX_PAGE_SIDE) {
            throw ContentError("a glyph cell is larger than a page");
        }
        // A cell may end exactly at the page's side, as the gap after it is not counted. Wrapping
        // comes before the height test because it may move the row off the page.
        if (at.x + cell.width > MAX_PAGE_SIDE) {
            at.x = 0;
            at.y += rowStep;
        }
        if (at.y + metrics.lineHeight > MAX_PAGE_SIDE) {
            // A new page starts at its top left corner, where the row is sure to fit after the
            // size test above.
            at = Placement{at.page + 1, 0, 0};
            pageWidths.push_back(0);
            pageHeights.push_back(0);
        }
        placements.push_back(at);
        // Pages are cut to their used area, without the gap after the last cell or row.
        pageWidths[size_t(at.page)] = std::max(pageWidths[size_t(at.page)], at.x + cell.width);
        pageHeights[size_t(at.page)] = at.y + metrics.lineHeight;
        at.x += cell.width + CELL_GAP;
    }
    metrics.pages = int32_t(pageWidths.size());
    // A changed size or face can alter the page count, so a mismatch with the recipe stops the
    // build.
    if (metrics.pages != recipe.pages) {
        throw ContentError("the cells fill " + std::to_string(metrics.pages) + " pages, the recipe names " +
                           std::to_string(recipe.pages));
    }
    for (size_t p = 0; p < pageWidths.size(); ++p) {
        pages.push_back(Page{Bitmap(pageWidths[p], pageHeights[p]), FrameList{}});
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        const Placement& place = placements[i];
        Page& page = pages[size_t(place.page)];
        page.image.blit(cells[i], 0, 0, cells[i].width, cells[i].height, place.x, place.y);
        // Frames are added in cell order, so reading the pages in sequence gives the symbols in
        // sequence.
        page.frames.frames.push_back(SkinRecord{place.x, place.y, cells[i].width, cells[i].height, 0, 0});
    }
}

void FontBuilder::writePages(const std::vector<std::string>& imagePaths) const {
    // Paths are matched to pages by position, so the counts must agree before anything is written.
    if (imagePaths.size() != pages.size()) {
        throw ContentError("the font has " + std::to_string(pages.size()) + " pages, " +
                           std::to_string(imagePaths.size()) + " files were named");
    }
    for (size_t p = 0; p < pages.size(); ++p) {
        ImageWriter::write(pages[p].image, imagePaths[p], 0);
        std::ofstream ini(imagePaths[p] + ".ini", std::ios::binary | std::ios::trunc);
        // Flushing brings out write errors that buffering would hide until the stream closes. A
        // file that could not be opened fails here too.
        if (!(ini << pages[p].frames.toIni()) || !ini.flush()) {
            throw ContentError(imagePaths[p] + ".ini: cannot be written");
        }
    }
}
