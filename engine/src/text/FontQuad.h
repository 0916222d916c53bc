#pragma once
#include "object/RyxBase.h"
#include "text/FontGlyph.h"
#include "util/UColor.h"
#include "util/V3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class FontCache;
class FontCacheEntry;
class FontGDI;
class Renderable;
class Texture;

// A bitmap font: every character a frame of a glyph page texture, mapped onto code points through the
// code page's table, accented letters built from a base letter and an accent, measured and drawn with
// the text layout flags, glyph by glyph or from the font's cache.
class FontQuad : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    static constexpr size_t GLYPH_PAGES = 256;
    static constexpr size_t GLYPHS_PER_PAGE = 256;
    // As a start symbol: go on where the last texture stopped.
    static constexpr uint16_t CONTINUE_SYMBOLS = 0xFFFF;
    // Its cell is consumed but assigned to nothing: the space advances by missingGlyphWidth.
    static constexpr uint16_t SPACE_SYMBOL = 32;
    // Symbols from here on come from the extra pages.
    static constexpr uint16_t FIRST_EXTRA_SYMBOL = 256;
    // As an accent offset: put the accent one pixel above the letter.
    static constexpr int32_t COMPUTED_ACCENT_OFFSET = -999;
    static constexpr char16_t DOTLESS_I = 127;
    // Texts this long or longer may be drawn from the cache.
    static constexpr size_t MIN_CACHED_TEXT_LENGTH = 4;
    static constexpr int SHADOW_TEXT_FLAGS = 0x24;
    static constexpr float GDI_FONT_WIDTH_SCALE = 0.75f;
    // The family and weight of the game's bitmap caption fonts.
    static constexpr const char16_t* GDI_FONT_FACE = u"Comfortaa:bold";
    static constexpr const char16_t* ELLIPSIS = u"...";
    // Keypad code of the upper-left corner.
    static constexpr int ANCHOR_UPPER_LEFT = 7;
    // The small-screen device class, the only one on which fonts snap to pixels.
    static constexpr int SMALL_SCREEN_DEVICE_CLASS = 0;

    FontQuad();
    ~FontQuad() override;

    // Assigns the frames of one texture to consecutive symbols from startSymbol (CONTINUE_SYMBOLS: from
    // nextSymbolToLoad), through the identity table or the language's code-page table.
    void addSourceTexture(Texture* texture, uint16_t startSymbol, bool bIdentityTable);
    // Adds the registered pages "%s%d" from 1, then the extra pages "%sExtra%d" from symbol 256.
    void loadTextures(const std::u16string& baseName);
    // Allocates the code point's page on first access.
    FontGlyph& getGlyph(char16_t codePoint);
    // The character code drawn as the base letter with the accent over (or, with an offset of 0, under)
    // it. A base letter without a glyph leaves the character as it was; false then.
    bool setCompositeChar(char16_t code, char16_t base, char16_t accent, int32_t accentOffsetY);
    // The accented letters of the language's code page, when the language asks for them.
    void createCompositeChars();
    void enablePixelSnap();
    // Last step of the set-up: the baseline, the cache and the scaled metrics.
    void createFontCache();
    void onPresentationRestored() override;

    // Raw width and height; with pMaxWidth, the characters that fit within *pMaxWidth come back in it
    // and the width is theirs.
    void measureRaw(int& width, int& height, bool bIncludeLastSpacing, int* pMaxWidth, int flags,
                    std::u16string_view text);
    // The same in world units; *pMaxWidth is given in world units.
    void measure(float& width, float& height, bool bIncludeLastSpacing, int* pMaxWidth, int flags,
                 std::u16string_view text);
    // Raw size of a text with colour codes: the codes take no room.
    void measureMarkedUpRaw(int& width, int& height, std::u16string_view text);
    void measureMarkedUp(float& width, float& height, std::u16string_view text);

    void drawTextOn(Renderable* item, int flags, const std::u16string& text);
    void drawText(float x, float y, float z, UColor colour, int flags, const std::u16string& text);
    // With the device's shadows on, first the text in the shadow colour moved by the offset.
    void drawTextShadowOn(Renderable* item, int flags, V3 offset, UColor shadowColour,
                          const std::u16string& text);
    // Centred with its bottom edge on the position, whatever the caller's flags.
    void drawTextShadow(float x, float y, float z, UColor colour, V3 offset, UColor shadowColour,
                        const std::u16string& text);
    // A text wider than maxWidth is cut to the characters that fit before "...".
    void drawTextEllipsis(Renderable* item, int flags, int maxWidth, const std::u16string& text);

    // What drawTextEllipsis draws: the text when it fits in maxWidth (world units), else as many of its
    // characters as fit before "..." followed by "...", or "..." alone when even that is too wide.
    std::u16string fitWithEllipsis(int maxWidth, const std::u16string& text);
    // Where drawTextOn puts the text's origin in the item's space: the layout offsets, scaled, and
    // snapped to a whole screen pixel when the font snaps.
    V3 textOrigin(const Renderable* item, int flags, int32_t rawWidth) const;
    // Whether a text of that length with those flags is drawn from the cache.
    bool usesCache(int flags, size_t length) const;
    // The text's rows in the cache, stored on first request.
    FontCacheEntry* getCacheEntry(const std::u16string& text);
    // The GDI font for texts flagged 0x200, made on first use.
    FontGDI* getGdiFont();
    // The advance of a character without its spacing: its glyph's width, or missingGlyphWidth.
    int32_t glyphWidth(const FontGlyph& glyph) const;

    int32_t missingGlyphWidth = 4;
    int32_t letterSpacing = 1;
    int32_t fontHeightRaw = 0;
    int32_t fontBaselineRaw = 0;
    int32_t fontUppercaseLineRaw = 0;
    int32_t fontLowercaseLineRaw = 0;
    int32_t fontHeight = 0;
    int32_t fontBaseline = 0;
    int32_t fontUppercaseLine = 0;
    int32_t fontLowercaseLine = 0;
    bool bUseFontCache = true;
    bool bWhiteCacheBackground = false;
    std::unique_ptr<FontCache> pFontCache;
    std::u16string fontName = u"<unknown>";
    std::array<std::unique_ptr<std::array<FontGlyph, GLYPHS_PER_PAGE>>, GLYPH_PAGES> glyphPages;
    uint16_t nextSymbolToLoad = 0;
    std::unique_ptr<FontGDI> pFontGDI;
    V3 scale{1.0f, 1.0f, 1.0f};
    bool bPixelSnap = false;

  private:
    void addTextureSeries(const char16_t* nameFormat, uint16_t firstSymbol);
    // Moves the origin onto a whole screen pixel relative to the current camera's target.
    void snapToPixel(const Renderable* item, V3& origin) const;
    void drawAccents(Renderable* textItem, std::u16string_view text);
    void drawFromCache(Renderable& textItem, V3 origin, const std::u16string& text);
    void drawGlyphs(Renderable& textItem, V3 origin, std::u16string_view text);

    bool bMissingBaseReported = false;
};
