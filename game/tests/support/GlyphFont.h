#pragma once
#include "util/V3.h"

#include <ryx/platform/Headless.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FontQuad;
class Texture;

// One text as the headless device drew it glyph by glyph: its characters, its colour and the world
// position of its first glyph.
struct DrawnText {
    std::u16string text;
    uint32_t colour = 0;
    V3 origin;

    bool operator==(const DrawnText& other) const = default;
};

// A font in which every printable ASCII character, the blank included, has a texture of its own and
// which never draws from the cache, so that the draws the headless device records spell its texts.
class GlyphFont {
  public:
    static constexpr int GLYPH_WIDTH = 6;
    static constexpr int GLYPH_HEIGHT = 8;
    static constexpr int SPACING = 1;

    GlyphFont();
    ~GlyphFont();
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;

    FontQuad* get() const { return font.get(); }
    // The runs of this font's glyphs in the draws: a glyph continues a text when it follows the one
    // before it at one advance on the same line.
    std::vector<DrawnText> textsIn(const std::vector<platform::HeadlessDraw>& draws) const;
    // The texts of this font that the action draws.
    std::vector<DrawnText> textsDrawnBy(const std::function<void()>& action) const;

  private:
    std::unique_ptr<FontQuad> font;
    // One page per character from the blank on.
    std::vector<std::unique_ptr<Texture>> pages;
};

// The draws and clears the headless device records while the action runs.
std::vector<platform::HeadlessDraw> recordDraws(const std::function<void()>& action);
