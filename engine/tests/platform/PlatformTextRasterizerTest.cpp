/*
 * Measures and draws text with a font file at a fixed path and compares widths and single pixels,
 * then checks how face names lead to font files. Drawing goes into a canvas filled with a marker
 * colour, which makes untouched pixels distinguishable from black background. The measuring calls
 * supply the bounds for the drawing checks, so a wrong extent also shows up as pixels outside the
 * cell. Face substitutes are shared by the whole rasterizer class, and the test that sets one
 * clears it again.
 */
#include <ryx/platform/TextRasterizer.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string FIXED_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr uint32_t OPAQUE_BLACK = 0xFF000000u;
// Pixels the drawing never touches start with this value.
constexpr uint32_t UNTOUCHED = 0x00336699u;

// Gives null when the font cannot be opened or the cell height is not positive.
std::unique_ptr<platform::TextRasterizer> fixedFont(int32_t cellHeight) {
    return platform::TextRasterizer::createFontFromFile(FIXED_FONT, cellHeight);
}

struct Canvas {
    // Both factors are widened before the multiplication, so the product is not formed in 32 bits.
    // The pixels are stored row by row without padding, as the index in at() expects.
    Canvas(int32_t width, int32_t height)
        : width(width), height(height), pixels(size_t(width) * size_t(height), UNTOUCHED) {}
    uint32_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // Columns with at least one pixel brighter than black.
    int32_t firstInkColumn() const {
        for (int32_t x = 0; x < width; ++x) {
            for (int32_t y = 0; y < height; ++y) {
                if (at(x, y) != UNTOUCHED && (at(x, y) & 0xFF) != 0) {
                    return x;
                }
            }
        }
        return -1;
    }
    int32_t width;
    int32_t height;
    std::vector<uint32_t> pixels;
};

// The sum of the three widths is how far one character moves the next one along; a negative part
// shortens it.
int32_t advanceOf(platform::TextRasterizer& font, char32_t c) {
    const platform::CharABCWidths w = font.getCharABCWidths(c);
    return w.a + w.b + w.c;
}

} // namespace

TEST(PlatformTextRasterizer, OpensTheFixedFontAndRefusesMissingFilesAndEmptyCells) {
    EXPECT_NE(fixedFont(12), nullptr);
    EXPECT_EQ(platform::TextRasterizer::createFontFromFile("/nonexistent/font.ttf", 12), nullptr);
    EXPECT_EQ(fixedFont(0), nullptr);
    EXPECT_EQ(fixedFont(-12), nullptr);
}

TEST(PlatformTextRasterizer, ExtentAddsTheAdvancesAndIsAsHighAsTheCell) {
    for (const int32_t cell : {12, 15, 24, 31}) {
        auto font = fixedFont(cell);
        ASSERT_NE(font, nullptr);
        const platform::TextExtent empty = font->getTextExtent(u"");
        EXPECT_EQ(empty.cx, 0);
        EXPECT_EQ(empty.cy, cell);
        // Plain ASCII, so one UTF-16 unit is one character and the loop may ask for widths unit by
        // unit. The equal sums below also mean that pairs of letters are not moved closer
        // together.
        const std::u16string text = u"Hello, World";
        int32_t sum = 0;
        for (const char16_t c : text) {
            sum += advanceOf(*font, c);
        }
        const platform::TextExtent extent = font->getTextExtent(text);
        EXPECT_EQ(extent.cx, sum) << cell;
        EXPECT_EQ(extent.cy, cell);
        EXPECT_GT(font->getCharABCWidths(u'H').b, 0);
    }
    // Twice the cell, about twice the width.
    const int32_t small = fixedFont(12)->getTextExtent(u"Hello, World").cx;
    const int32_t large = fixedFont(24)->getTextExtent(u"Hello, World").cx;
    // Widths need not double exactly, so a fifth of the small width is allowed: for 60, anything
    // from 108 to 132 passes.
    EXPECT_NEAR(large, 2 * small, small / 5);
}

TEST(PlatformTextRasterizer, ASurrogatePairIsOneCharacterAndUnknownOnesShowTheMissingGlyph) {
    // D83D and DE00 combine to 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, so four units become
    // three code points.
    EXPECT_EQ(platform::TextRasterizer::codePoints(u"a\xD83D\xDE00z"), U"a\U0001F600z");
    // Unpaired surrogates stand for themselves.
    EXPECT_EQ(platform::TextRasterizer::codePoints(u"\xDE00\xD83D"), U"\xDE00\xD83D");
    auto font = fixedFont(24);
    // A private-use code point of plane 16 and an unassigned one both have no glyph in the font.
    const std::u16string beyondThePlane = u"\xDBFF\xDFFD";
    const int32_t missing = font->getTextExtent(u"\u0378").cx;
    EXPECT_GT(missing, 0);
    // The pair decodes to 0x10FFFD. Measured as two separate units, it would come out twice as
    // wide as one missing glyph.
    EXPECT_EQ(font->getTextExtent(beyondThePlane).cx, missing);
    EXPECT_EQ(advanceOf(*font, U'\U0010FFFD'), missing);

    Canvas unknown(64, 24);
    Canvas unassigned(64, 24);
    font->textOut(0, beyondThePlane, unknown.pixels.data(), 64, 24);
    font->textOut(0, u"\u0378", unassigned.pixels.data(), 64, 24);
    // Both canvases start out the same, so equal pixels prove that the same glyph was drawn, which
    // equal widths alone would not.
    EXPECT_EQ(unknown.pixels, unassigned.pixels);
}

TEST(PlatformTextRasterizer, OverhangsAreNegativeOuterWidths) {
    auto font = fixedFont(24);
    // DejaVu Sans at 24 pixels: 'J' reaches two columns back, 'A' one column past its advance.
    EXPECT_EQ(font->getCharABCWidths(u'J').a, -2);
    EXPECT_EQ(font->getCharABCWidths(u'A').c, -1);
    EXPECT_GE(font->getCharABCWidths(u'H').a, 0);
    EXPECT_GE(font->getCharABCWidths(u'H').c, 0);
    // A space has no columns at all.
    const platform::CharABCWidths space = font->getCharABCWidths(u' ');
    EXPECT_EQ(space.b, 0);
    EXPECT_GT(space.c, 0);
    // The glyph starts a columns from the pen.
    Canvas canvas(40, 24);
    // Drawing at 5 leaves room for the two columns that reach back; at 0 they would be cut off and
    // the first ink column would say nothing about the overhang.
    font->textOut(5, u"J", canvas.pixels.data(), 40, 24);
    EXPECT_EQ(canvas.firstInkColumn(), 5 - 2);
}

TEST(PlatformTextRasterizer, DrawsWhiteCoverageOnAnOpaqueBlackCell) {
    auto font = fixedFont(24);
    const std::u16string text = u"Hello";
    const platform::TextExtent extent = font->getTextExtent(text);
    // Ten spare columns on either side and six rows below the 24-pixel cell, to catch drawing that
    // leaves the cell.
    Canvas canvas(extent.cx + 20, 30);
    font->textOut(10, text, canvas.pixels.data(), canvas.width, canvas.height);
    int fullyCovered = 0;
    int partlyCovered = 0;
    for (int32_t y = 0; y < canvas.height; ++y) {
        for (int32_t x = 0; x < canvas.width; ++x) {
            const uint32_t p = canvas.at(x, y);
            const bool inCell = x >= 10 && x < 10 + extent.cx && y < extent.cy;
            if (!inCell) {
                // "Hello" stays within its cell.
                EXPECT_EQ(p, UNTOUCHED) << x << "," << y;
                continue;
            }
            const uint32_t blue = p & 0xFF;
            // The same coverage value goes into the three colour bytes under a full top byte, so
            // half coverage of 0x80 is 0xFF808080. Inside the cell even background pixels must
            // have been written, as opaque black.
            EXPECT_EQ(p, OPAQUE_BLACK | blue << 16 | blue << 8 | blue) << x << "," << y;
            fullyCovered += blue == 0xFF;
            partlyCovered += blue > 0 && blue < 0xFF;
        }
    }
    // The stems of 'H', 'l' and 'l' are solid; curves are antialiased.
    EXPECT_GT(fullyCovered, 3 * 12);
    EXPECT_GT(partlyCovered, 10);
}

TEST(PlatformTextRasterizer, DrawingIsClippedToTheBuffer) {
    auto font = fixedFont(24);
    const std::u16string text = u"Clipped text";
    const int32_t width = font->getTextExtent(text).cx;
    // Reference drawing with the text at column 2, leaving two spare columns on each side. The
    // clipped drawings are compared with it.
    Canvas whole(width + 4, 24);
    font->textOut(2, text, whole.pixels.data(), whole.width, whole.height);
    // In turn the text is cut at the left edge, lies wholly to the left, is cut at the right edge,
    // and lies wholly to the right. The canvas has only 10 rows, so the 24-pixel cell is also cut
    // at the bottom.
    for (const int32_t x : {-width / 2, -width - 10, 8, width + 100}) {
        Canvas narrow(width / 2, 10);
        font->textOut(x, text, narrow.pixels.data(), narrow.width, narrow.height);
        for (int32_t y = 0; y < narrow.height; ++y) {
            for (int32_t column = 0; column < narrow.width; ++column) {
                // Maps a column of the narrow canvas to the reference. With x = 8, column 8 maps
                // to 2, where the reference text starts, and column 0 maps to -6, which must be
                // untouched.
                const int32_t source = column - x + 2;
                const uint32_t expected =
                    source >= 0 && source < whole.width ? whole.at(source, y) : UNTOUCHED;
                ASSERT_EQ(narrow.at(column, y), expected) << "x " << x << " at " << column << "," << y;
            }
        }
    }
    // A null buffer must simply be survived; there is no result to check.
    font->textOut(0, text, nullptr, 10, 10);
}

// A face that is not installed still yields a usable font, so callers get null only for an
// impossible cell height.
TEST(PlatformTextRasterizer, FaceNamesResolveToAnInstalledFontOfTheRequestedCell) {
    for (const std::string face : {"Arial", "Georgia", "No Such Face Anywhere"}) {
        auto font = platform::TextRasterizer::createFont(face, 12);
        ASSERT_NE(font, nullptr);
        EXPECT_FALSE(font->fileName().empty());
        EXPECT_EQ(font->getTextExtent(u"Arial").cy, 12);
        EXPECT_GT(font->getTextExtent(u"Arial").cx, 0);
    }
    EXPECT_EQ(platform::TextRasterizer::createFont("Arial", 0), nullptr);
}

TEST(PlatformTextRasterizer, AFaceNameMayAskForTheBoldStyle) {
    auto bold = platform::TextRasterizer::createFont("Comfortaa:bold", 12);
    auto regular = platform::TextRasterizer::createFont("Comfortaa", 12);
    ASSERT_NE(bold, nullptr);
    ASSERT_NE(regular, nullptr);
    // Without the font the face name leads to some other file, and the checks on the file names
    // below would mean nothing.
    if (regular->fileName().find("Comfortaa") == std::string::npos) {
        GTEST_SKIP() << "Comfortaa is not installed";
    }
    EXPECT_NE(bold->fileName().find("Comfortaa-Bold"), std::string::npos) << bold->fileName();
    EXPECT_NE(regular->fileName().find("Comfortaa-Regular"), std::string::npos) << regular->fileName();
}

TEST(PlatformTextRasterizer, ASubstituteFileStandsInForAFaceName) {
    platform::TextRasterizer::setFaceSubstitute("Substituted Face", FIXED_FONT);
    auto font = platform::TextRasterizer::createFont("Substituted Face", 12);
    // Cleared before the first assertion, because a failing ASSERT returns at once and would leave
    // the substitute in place for later tests. The font already created keeps its file.
    platform::TextRasterizer::clearFaceSubstitutes();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->fileName(), FIXED_FONT);
    EXPECT_EQ(font->getTextExtent(u"Hello").cx, fixedFont(12)->getTextExtent(u"Hello").cx);
}
