#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The size of a text's cell in device pixels: the advance widths added up, and the cell height.
struct TextExtent {
    int32_t cx = 0;
    int32_t cy = 0;
};

// One character's widths: a from the pen to the glyph's first column (negative when the glyph reaches
// back), b the glyph's columns, c from its last column to the next pen position; a + b + c is the advance.
struct CharABCWidths {
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
};

// A font ready to measure and rasterise text in the manner of a GDI font selected into a memory DC:
// sized by its cell height (ascent plus descent) in device pixels, drawing grey-antialiased white text on
// an opaque black cell, top-aligned. UTF-16 surrogate pairs are one character; a character the font lacks
// shows the font's missing glyph.
class TextRasterizer {
  public:
    // The system font that best matches the face name (UTF-8; a fontconfig pattern such as
    // "Comfortaa:bold" may name the style); null when none can be loaded or the height is not positive.
    static std::unique_ptr<TextRasterizer> createFont(const std::string& faceName, int32_t cellHeight);
    // The first face of a font file; null when it cannot be loaded or the height is not positive.
    static std::unique_ptr<TextRasterizer> createFontFromFile(const std::string& path, int32_t cellHeight);

    // From now on createFont opens that file for that face name (exact case) instead of asking the system,
    // as the font substitutes of GDI do; tests use it to get the same glyphs on every machine.
    static void setFaceSubstitute(const std::string& faceName, const std::string& path);
    static void clearFaceSubstitutes();

    // The code points of UTF-16 text; an unpaired surrogate stands for itself.
    static std::u32string codePoints(std::u16string_view text);

    virtual ~TextRasterizer() = default;

    // An empty text is (0, the cell height).
    virtual TextExtent getTextExtent(std::u16string_view text) = 0;
    virtual CharABCWidths getCharABCWidths(char32_t codePoint) = 0;
    // Draws the text with its cell's left edge at x and its top at row 0 into 32-bit top-down BGRA pixels
    // of the given size, clipped to them: the cell becomes opaque black, and each glyph pixel white with
    // its coverage in every colour byte. Glyph parts outside the cell keep the brighter of old and new.
    virtual void textOut(int32_t x, std::u16string_view text, uint32_t* pixels, int32_t width,
                         int32_t height) = 0;
    // The file the font was loaded from.
    virtual std::string fileName() const = 0;
};

} // namespace platform
