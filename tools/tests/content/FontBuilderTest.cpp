#include "FontBuilder.h"
#include "ContentError.h"
#include "GlyphCellRenderer.h"

#include <gtest/gtest.h>

namespace {

FontBuilder buildFont(const std::string& extra) {
    return FontBuilder(
        FontRecipe::parse("face dejavu/DejaVuSans-Bold.ttf\nsize 13\ncapitals 2\n" + extra, "test.font"));
}

// The first row with a pixel more opaque than the threshold (by default half covered); -1 for none.
int32_t firstInkRow(const Bitmap& cell, uint32_t threshold = 0x80) {
    for (int32_t y = 0; y < cell.height; ++y) {
        for (int32_t x = 0; x < cell.width; ++x) {
            if (alphaOf(cell.pixel(x, y)) > threshold) {
                return y;
            }
        }
    }
    return -1;
}

bool hasInkInColumn(const Bitmap& cell, int32_t x) {
    for (int32_t y = 0; y < cell.height; ++y) {
        if (alphaOf(cell.pixel(x, y)) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(FontBuilderTest, CellsHangFromTheLineTopWithCapitalsAtTheirRow) {
    const FontBuilder font = buildFont("lowercase 5\n");
    ASSERT_EQ(font.cells.size(), 256u);
    EXPECT_EQ(font.metrics.cells, 256);
    EXPECT_EQ(font.metrics.pages, 1);
    const Bitmap& capitalH = font.cells['H'];
    const Bitmap& capitalA = font.cells['A'];
    EXPECT_EQ(firstInkRow(capitalH), 2);
    // The font's baseline is the height of the 'A' cell; letters without descenders end on it.
    EXPECT_EQ(font.metrics.baseline, capitalA.height);
    EXPECT_EQ(capitalH.height, capitalA.height);
    EXPECT_GT(font.cells['g'].height, capitalA.height);
    EXPECT_EQ(firstInkRow(font.cells['x']), font.metrics.lowercaseRow);
    int32_t tallest = 0;
    for (const Bitmap& cell : font.cells) {
        tallest = std::max(tallest, cell.height);
    }
    EXPECT_EQ(font.metrics.lineHeight, tallest);
    // Widths are advances: 'W' is wider than 'i', the dotless i (symbol 127) is about as wide as 'i'.
    EXPECT_GT(font.cells['W'].width, font.cells['i'].width);
    EXPECT_NEAR(font.cells[127].width, font.cells['i'].width, 1);
    // Glyphs are white; the alpha carries the shape.
    EXPECT_EQ(capitalH.pixel(capitalH.width / 2, capitalH.height - 1) & 0x00FFFFFF, 0x00FFFFFFu);
}

TEST(FontBuilderTest, SymbolCellsSpaceAndAccents) {
    const FontBuilder font = buildFont("");
    for (int symbol = 1; symbol <= 10; ++symbol) {
        EXPECT_GE(firstInkRow(font.cells[size_t(symbol)]), 0) << "menu symbol " << symbol;
    }
    // The space's cell is consumed by the font and never drawn; control characters are empty.
    EXPECT_EQ(font.cells[32].width, 1);
    EXPECT_EQ(firstInkRow(font.cells[32], 0), -1);
    EXPECT_EQ(firstInkRow(font.cells[0x81], 0), -1);
    // Accents are cropped tight, so that the font can centre them over letters; the cedilla keeps its rows.
    const Bitmap& acute = font.cells[0xB4];
    EXPECT_EQ(firstInkRow(acute, 0), 0);
    EXPECT_TRUE(hasInkInColumn(acute, 0));
    EXPECT_TRUE(hasInkInColumn(acute, acute.width - 1));
    EXPECT_LT(acute.height, font.metrics.baseline);
    EXPECT_GT(font.cells[0xB8].height, font.metrics.baseline);
}

TEST(FontBuilderTest, OutlineWidensCellsAndDrawsDarkEdges) {
    const FontBuilder plain = buildFont("");
    const FontBuilder outlined = buildFont("outline 1\n");
    EXPECT_EQ(outlined.cells['H'].width, plain.cells['H'].width + 2);
    // The fill still starts at the capitals' row; the outline one row above.
    const Bitmap& h = outlined.cells['H'];
    EXPECT_EQ(firstInkRow(h), 1);
    bool bDarkEdge = false;
    for (int32_t x = 0; x < h.width; ++x) {
        bDarkEdge |= (h.pixel(x, 1) & 0x00FFFFFF) == (GlyphCellRenderer::OUTLINE_COLOR & 0x00FFFFFF);
    }
    EXPECT_TRUE(bDarkEdge);
}

TEST(FontBuilderTest, PagesHoldTheCellsAtTheirFrames) {
    const FontBuilder font = buildFont("");
    const FontBuilder::Page& page = font.pages.at(0);
    ASSERT_EQ(page.frames.frames.size(), 256u);
    EXPECT_LE(page.image.width, FontBuilder::MAX_PAGE_SIDE);
    EXPECT_LE(page.image.height, FontBuilder::MAX_PAGE_SIDE);
    const SkinRecord& frame = page.frames.frames['M'];
    const Bitmap& cell = font.cells['M'];
    ASSERT_EQ(frame.width, cell.width);
    ASSERT_EQ(frame.height, cell.height);
    for (int32_t y = 0; y < cell.height; ++y) {
        for (int32_t x = 0; x < cell.width; ++x) {
            ASSERT_EQ(page.image.pixel(frame.left + x, frame.top + y), cell.pixel(x, y));
        }
    }
}

TEST(FontBuilderTest, RecipeMismatchesAreFaults) {
    EXPECT_THROW(buildFont("lowercase 9\n"), ContentError);
    EXPECT_THROW(buildFont("pages 2\n"), ContentError);
    EXPECT_THROW(FontRecipe::parse("size 12\n", "x.font"), ContentError);
    EXPECT_THROW(FontRecipe::parse("face a.ttf\nsize 12\ncells 0 300\n", "x.font"), ContentError);
    EXPECT_THROW(FontBuilder(FontRecipe::parse("face no/such-face.ttf\nsize 12\n", "x.font")), ContentError);
}
