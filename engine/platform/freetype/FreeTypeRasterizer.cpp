/*
 * Turns UTF-16 text into grey-on-black pixels through FreeType. A face is sized once when it is
 * opened, and its glyphs are rendered on first use and then kept, so measuring and drawing read
 * the same cached advances and agree to the pixel. Drawing measures the string, blackens its cell
 * and then lays the glyphs over it from left to right. The measuring and drawing methods rely on a
 * successful load, which open guarantees by handing out no object otherwise.
 */
#include "FreeTypeRasterizer.h"

#include <algorithm>

namespace platform {

namespace {

constexpr uint32_t OPAQUE_BLACK = 0xFF000000u;
constexpr int32_t FIXED_26_6_ONE = 64;

// Adds half a pixel before the shift, so halves round up: 96 (1.5 pixels) gives 128 >> 6 = 2,
// while 95 gives 1.
int32_t roundedPixels(FT_Pos fixed26_6) {
    return static_cast<int32_t>((fixed26_6 + FIXED_26_6_ONE / 2) >> 6);
}

uint8_t coverageAt(const FT_Bitmap& bitmap, uint32_t column, uint32_t row) {
    // The pitch is signed and may include padding, so the row offset is computed as a signed value
    // and not from the bitmap's width.
    const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        // One-bit rows are packed with the leftmost pixel in the highest bit: column 10 is byte 1,
        // mask 0x20.
        return (line[column / 8] & (0x80 >> (column % 8))) ? 0xFF : 0;
    }
    return line[column];
}

} // namespace

FreeTypeRasterizer::FreeTypeRasterizer(const std::string& path, int32_t cellHeight)
    : path(path), cellHeight(cellHeight) {}

FreeTypeRasterizer::~FreeTypeRasterizer() {
    // The face goes first, because FT_Done_FreeType also destroys the library's faces. Either may
    // still be null after a load that stopped early.
    if (face) {
        FT_Done_Face(face);
    }
    if (library) {
        FT_Done_FreeType(library);
    }
}

std::unique_ptr<FreeTypeRasterizer> FreeTypeRasterizer::open(const std::string& path, int32_t faceIndex,
                                                             int32_t cellHeight) {
    if (cellHeight <= 0) {
        return nullptr;
    }
    std::unique_ptr<FreeTypeRasterizer> font(new FreeTypeRasterizer(path, cellHeight));
    if (!font->load(faceIndex)) {
        return nullptr;
    }
    return font;
}

bool FreeTypeRasterizer::load(int32_t faceIndex) {
    // Stops at the first failure; whatever was opened by then is released by the destructor when
    // open drops the object.
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, path.c_str(), faceIndex, &face) != 0 ||
        !FT_IS_SCALABLE(face)) {
        return false;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_CELL;
    // The width stays zero, which makes FreeType use the vertical scale horizontally too.
    request.height = static_cast<FT_Long>(cellHeight) * FIXED_26_6_ONE;
    if (FT_Request_Size(face, &request) != 0) {
        return false;
    }
    // The ascent's share of the cell, rounded as GDI rounds its text metrics.
    const int64_t unitsHigh = static_cast<int64_t>(face->ascender) - face->descender;
    if (unitsHigh <= 0) {
        return false;
    }
    // Rounds to nearest in integers. Ascender 800, descender -200 and a cell of 16 give (25600 +
    // 1000) / 2000 = 13 rows, for an exact 12.8.
    ascent = static_cast<int32_t>((2 * face->ascender * int64_t(cellHeight) + unitsHigh) / (2 * unitsHigh));
    return true;
}

FreeTypeRasterizer::Glyph FreeTypeRasterizer::render(char32_t codePoint) {
    Glyph result;
    // A code point the face lacks gives index 0, the face's missing-glyph shape, which is drawn
    // like any other.
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        return result;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    result.advance = roundedPixels(slot->advance.x);
    result.left = slot->bitmap_left;
    result.top = slot->bitmap_top;
    // Other pixel modes keep their advance but no coverage, so the text still spaces correctly.
    // One-bit bitmaps can arrive despite the normal render mode when the face embeds them.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        return result;
    }
    result.width = static_cast<int32_t>(bitmap.width);
    result.rows = static_cast<int32_t>(bitmap.rows);
    result.coverage.resize(size_t(bitmap.width) * bitmap.rows);
    for (uint32_t row = 0; row < bitmap.rows; ++row) {
        for (uint32_t column = 0; column < bitmap.width; ++column) {
            result.coverage[size_t(row) * bitmap.width + column] = coverageAt(bitmap, column, row);
        }
    }
    return result;
}

// The code point alone is a sufficient key because face and size are fixed for the object's life.
// Failed renders are kept too, as empty glyphs. The reference survives later insertions, since an
// unordered_map does not move its elements.
const FreeTypeRasterizer::Glyph& FreeTypeRasterizer::glyph(char32_t codePoint) {
    auto found = glyphs.find(codePoint);
    if (found == glyphs.end()) {
        found = glyphs.emplace(codePoint, render(codePoint)).first;
    }
    return found->second;
}

TextExtent FreeTypeRasterizer::getTextExtent(std::u16string_view text) {
    TextExtent extent{0, cellHeight};
    for (const char32_t codePoint : codePoints(text)) {
        extent.cx += glyph(codePoint).advance;
    }
    return extent;
}

CharABCWidths FreeTypeRasterizer::getCharABCWidths(char32_t codePoint) {
    const Glyph& g = glyph(codePoint);
    // With no ink there is nothing to split, so the whole advance goes into the last width.
    if (g.width == 0) {
        return {0, 0, g.advance};
    }
    // The three widths add up to the advance: left 1, width 7 and advance 10 give 1, 7, 2. The
    // outer two turn negative when the ink overhangs.
    return {g.left, g.width, g.advance - g.left - g.width};
}

void FreeTypeRasterizer::textOut(int32_t x, std::u16string_view text, uint32_t* pixels, int32_t width,
                                 int32_t height) {
    if (!pixels || width <= 0 || height <= 0) {
        return;
    }
    // The whole string's cell is blackened before any glyph is drawn; filling glyph by glyph would
    // wipe out ink that overhangs a neighbour.
    fillCell(x, getTextExtent(text).cx, pixels, width, height);
    int32_t penX = x;
    for (const char32_t codePoint : codePoints(text)) {
        const Glyph& g = glyph(codePoint);
        drawGlyph(g, penX, pixels, width, height);
        penX += g.advance;
    }
}

void FreeTypeRasterizer::fillCell(int32_t x, int32_t cellWidth, uint32_t* pixels, int32_t width,
                                  int32_t height) const {
    const int32_t left = std::clamp(x, 0, width);
    // The sum is taken in 64 bits so a far-off x cannot overflow. For x = -3, a cell 10 wide and a
    // buffer 5 wide, columns 0 to 4 are filled.
    const auto right = static_cast<int32_t>(std::clamp(int64_t(x) + cellWidth, int64_t(0), int64_t(width)));
    const int32_t bottom = std::min(cellHeight, height);
    for (int32_t row = 0; row < bottom; ++row) {
        std::fill(pixels + size_t(row) * size_t(width) + left, pixels + size_t(row) * size_t(width) + right,
                  OPAQUE_BLACK);
    }
}

void FreeTypeRasterizer::drawGlyph(const Glyph& g, int32_t penX, uint32_t* pixels, int32_t width,
                                   int32_t height) const {
    const int64_t originX = int64_t(penX) + g.left;
    // The glyph's top counts rows upwards from the baseline: ascent 13 and top 11 put its first
    // row at y = 2.
    const int64_t originY = int64_t(ascent) - g.top;
    for (int32_t row = 0; row < g.rows; ++row) {
        const int64_t y = originY + row;
        if (y < 0 || y >= height) {
            continue;
        }
        for (int32_t column = 0; column < g.width; ++column) {
            const int64_t x = originX + column;
            if (x < 0 || x >= width) {
                continue;
            }
            const uint32_t coverage = g.coverage[size_t(row) * size_t(g.width) + size_t(column)];
            uint32_t& target = pixels[size_t(y) * size_t(width) + size_t(x)];
            // Keeps the brighter of old and new, so overlapping glyphs do not darken each other.
            // One channel suffices as the old value because the pixels written here are grey.
            const uint32_t brightest = std::max(coverage, target & 0xFFu);
            target = OPAQUE_BLACK | brightest << 16 | brightest << 8 | brightest;
        }
    }
}

} // namespace platform
