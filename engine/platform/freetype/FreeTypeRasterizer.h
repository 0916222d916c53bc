#pragma once
#include "ryx/platform/TextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// A TextRasterizer on one FreeType face, sized by cell height, with its rendered glyphs kept by code point.
class FreeTypeRasterizer : public TextRasterizer {
  public:
    // Null when the face cannot be opened or sized.
    static std::unique_ptr<FreeTypeRasterizer> open(const std::string& path, int32_t faceIndex, int32_t cellHeight);
    ~FreeTypeRasterizer() override;
    FreeTypeRasterizer(const FreeTypeRasterizer&) = delete;
    FreeTypeRasterizer& operator=(const FreeTypeRasterizer&) = delete;

    TextExtent getTextExtent(std::u16string_view text) override;
    CharABCWidths getCharABCWidths(char32_t codePoint) override;
    void textOut(int32_t x, std::u16string_view text, uint32_t* pixels, int32_t width, int32_t height) override;
    std::string fileName() const override { return path; }

  private:
    // A rendered glyph: its coverage rows (width by rows bytes), where it sits relative to the pen and
    // the baseline, and the advance in whole pixels.
    struct Glyph {
        int32_t advance = 0;
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 0;
        int32_t rows = 0;
        std::vector<uint8_t> coverage;
    };

    FreeTypeRasterizer(const std::string& path, int32_t cellHeight);
    bool load(int32_t faceIndex);
    const Glyph& glyph(char32_t codePoint);
    Glyph render(char32_t codePoint);
    void fillCell(int32_t x, int32_t cellWidth, uint32_t* pixels, int32_t width, int32_t height) const;
    void drawGlyph(const Glyph& g, int32_t penX, uint32_t* pixels, int32_t width, int32_t height) const;

    std::string path;
    int32_t cellHeight;
    // Rows from the cell's top to the baseline.
    int32_t ascent = 0;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::unordered_map<char32_t, Glyph> glyphs;
};

} // namespace platform
