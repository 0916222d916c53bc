#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One glyph rendered to 8-bit coverage, placed relative to the pen on the baseline (y downward).
struct RenderedGlyph {
    int32_t width = 0;
    int32_t rows = 0;
    // From the pen to the bitmap's left column, and from the baseline up to its top row.
    int32_t left = 0;
    int32_t top = 0;
    int32_t advance = 0;
    std::vector<uint8_t> coverage;

    uint8_t at(int32_t x, int32_t y) const { return coverage[size_t(y) * size_t(width) + size_t(x)]; }
};

// A font face file opened with FreeType at one pixel size: the font tool's glyph source.
class FreeTypeFace {
  public:
    // Throws ContentError when the file cannot be opened or sized.
    FreeTypeFace(const std::string& path, int pixelSize);
    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    bool hasGlyph(char32_t codePoint) const;
    // Grey antialiased with light hinting; throws ContentError when the glyph cannot be rendered.
    RenderedGlyph render(char32_t codePoint) const;
    const std::string& path() const { return filePath; }

  private:
    struct Library;
    std::unique_ptr<Library> library;
    std::string filePath;
};
