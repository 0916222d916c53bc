/*
 * Loads a bitmap font's glyphs from numbered texture pages, builds accented letters from them, and
 * measures and draws text. The glyph pages come first, then the composite letters made from them,
 * then createFontCache(), which needs the final raw height and sets the scaled metrics. A draw
 * measures in raw pixels, finds the origin, draws the accents, and then draws the base letters
 * either from cached rows or glyph by glyph. Measuring, drawing and cache filling all go through
 * getGlyph() and glyphWidth(), so their advances must stay in step. Text flagged GDI_FONT is
 * handed to a FontGDI made on first use.
 */
#include "text/FontQuad.h"

#include "core/Context.h"
#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Quad.h"
#include "render/Renderable.h"
#include "render/RyxGraphics.h"
#include "render/Texture.h"
#include "text/CodePointTable.h"
#include "text/FontCache.h"
#include "text/FontCacheEntry.h"
#include "text/FontGDI.h"
#include "text/TextFlags.h"
#include "text/TextMarkup.h"
#include "text/TextTable.h"
#include "util/MathUtils.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <span>

namespace {

BasicLink* createFontQuad() {
    return new FontQuad;
}

// One composite letter: the base letter with an accent, at a computed or a given height.
struct CompositeChar {
    char16_t code;
    char16_t base;
    char16_t accent;
    // Raw pixels with y upward, or COMPUTED to set the accent just above the base letter's line.
    // With 0 the accent shares the letter's top edge, so its own image has to hold it at the right
    // depth.
    int32_t accentOffsetY;
};

constexpr int32_t COMPUTED = FontQuad::COMPUTED_ACCENT_OFFSET;
// Code points of the free-standing accent characters. setCompositeChar() asserts that the font has
// a glyph for each accent it is asked to use.
constexpr char16_t GRAVE = 96;
constexpr char16_t ACUTE = 180;
constexpr char16_t CIRCUMFLEX = 710;
constexpr char16_t TILDE = 732;
constexpr char16_t DIAERESIS = 168;
// U+00B0 is the degree sign, which doubles as the ring above.
constexpr char16_t RING = 176;
constexpr char16_t CEDILLA = 184;
constexpr char16_t OGONEK = 731;
constexpr char16_t DOT_ABOVE = 729;
// The base for accented small i, so that the accent doesn't collide with the dot.
constexpr char16_t DOTLESS_I = FontQuad::DOTLESS_I;

// The letters Ł and ł are not composed here, so a font needs glyphs of its own for them.
constexpr CompositeChar POLISH_SET[] = {
    {260, u'A', OGONEK, 0},           {262, u'C', ACUTE, COMPUTED},     {280, u'E', OGONEK, 0},
    {323, u'N', ACUTE, COMPUTED},     {211, u'O', ACUTE, COMPUTED},     {346, u'S', ACUTE, COMPUTED},
    {377, u'Z', ACUTE, COMPUTED},     {379, u'Z', DOT_ABOVE, COMPUTED}, {261, u'a', OGONEK, 0},
    {263, u'c', ACUTE, COMPUTED},     {281, u'e', OGONEK, 0},           {324, u'n', ACUTE, COMPUTED},
    {243, u'o', ACUTE, COMPUTED},     {347, u's', ACUTE, COMPUTED},     {378, u'z', ACUTE, COMPUTED},
    {380, u'z', DOT_ABOVE, COMPUTED},
};

// Ÿ first, then by ascending code point.
constexpr CompositeChar WESTERN_SET[] = {
    {376, u'Y', DIAERESIS, COMPUTED},
    {192, u'A', GRAVE, COMPUTED},
    {193, u'A', ACUTE, COMPUTED},
    {194, u'A', CIRCUMFLEX, COMPUTED},
    {195, u'A', TILDE, COMPUTED},
    {196, u'A', DIAERESIS, COMPUTED},
    {197, u'A', RING, COMPUTED},
    {199, u'C', CEDILLA, 0},
    {200, u'E', GRAVE, COMPUTED},
    {201, u'E', ACUTE, COMPUTED},
    {202, u'E', CIRCUMFLEX, COMPUTED},
    {203, u'E', DIAERESIS, COMPUTED},
    {204, u'I', GRAVE, COMPUTED},
    {205, u'I', ACUTE, COMPUTED},
    {206, u'I', CIRCUMFLEX, COMPUTED},
    {207, u'I', DIAERESIS, COMPUTED},
    {209, u'N', TILDE, COMPUTED},
    {210, u'O', GRAVE, COMPUTED},
    {211, u'O', ACUTE, COMPUTED},
    {212, u'O', CIRCUMFLEX, COMPUTED},
    {213, u'O', TILDE, COMPUTED},
    {214, u'O', DIAERESIS, COMPUTED},
    {217, u'U', GRAVE, COMPUTED},
    {218, u'U', ACUTE, COMPUTED},
    {219, u'U', CIRCUMFLEX, COMPUTED},
    {220, u'U', DIAERESIS, COMPUTED},
    {221, u'Y', ACUTE, COMPUTED},
    {224, u'a', GRAVE, COMPUTED},
    {225, u'a', ACUTE, COMPUTED},
    {226, u'a', CIRCUMFLEX, COMPUTED},
    {227, u'a', TILDE, COMPUTED},
    {228, u'a', DIAERESIS, COMPUTED},
    {229, u'a', RING, COMPUTED},
    {231, u'c', CEDILLA, 0},
    {232, u'e', GRAVE, COMPUTED},
    {233, u'e', ACUTE, COMPUTED},
    {234, u'e', CIRCUMFLEX, COMPUTED},
    {235, u'e', DIAERESIS, COMPUTED},
    {236, DOTLESS_I, GRAVE, COMPUTED},
    {237, DOTLESS_I, ACUTE, COMPUTED},
    {238, DOTLESS_I, CIRCUMFLEX, COMPUTED},
    {239, DOTLESS_I, DIAERESIS, COMPUTED},
    {241, u'n', TILDE, COMPUTED},
    {242, u'o', GRAVE, COMPUTED},
    {243, u'o', ACUTE, COMPUTED},
    {244, u'o', CIRCUMFLEX, COMPUTED},
    {245, u'o', TILDE, COMPUTED},
    {246, u'o', DIAERESIS, COMPUTED},
    {249, u'u', GRAVE, COMPUTED},
    {250, u'u', ACUTE, COMPUTED},
    {251, u'u', CIRCUMFLEX, COMPUTED},
    {252, u'u', DIAERESIS, COMPUTED},
    {253, u'y', ACUTE, COMPUTED},
    {255, u'y', DIAERESIS, COMPUTED},
};

// The language's text of a string id; without text tables (tools, tests) the Western defaults.
std::u16string languageText(int id, const char16_t* fallback) {
    return ryx->pLanguage ? std::u16string(ryx->pLanguage->getText(id)) : std::u16string(fallback);
}

std::u16string currentCodePage() {
    return languageText(TextTable::LANGUAGECODEPAGE, u"1252");
}

bool isLowerCaseBase(char16_t base) {
    return (base >= u'a' && base <= u'z') || base == DOTLESS_I;
}

// A drawing object for one call: it places raw glyph pixels in the item's space and owns nothing.
void prepareTextItem(Renderable& textItem, const Renderable* item) {
    // Position, scale and skin are left for the caller to set.
    textItem.color = item->color;
    textItem.bSkipVisibility = true;
    textItem.setMatrixB(&item->xform);
}

} // namespace

RuntimeClass FontQuad::classRecord(u"FontQuad", &RyxBase::classRecord, createFontQuad);

FontQuad::FontQuad() = default;

FontQuad::~FontQuad() {
    pFontGDI.reset();
    pFontCache.reset();
}

// The high byte picks the page and the low byte the slot: U+0141 is slot 0x41 of page 1. An
// unknown character gets an empty glyph with a null pBaseQuad, so callers test the quad and not
// the result. Pages are separate heap blocks, so a reference stays good when a later lookup adds
// another page. Lookup is per UTF-16 unit, so the halves of a surrogate pair count as two
// characters.
FontGlyph& FontQuad::getGlyph(char16_t codePoint) {
    std::unique_ptr<std::array<FontGlyph, GLYPHS_PER_PAGE>>& page = glyphPages[codePoint >> 8];
    if (!page) {
        page = std::make_unique<std::array<FontGlyph, GLYPHS_PER_PAGE>>();
    }
    return (*page)[codePoint & 0xFF];
}

// Gives the texture's frames to consecutive symbols, and the table turns each symbol into a code
// point. The counter nextSymbolToLoad outlives the call, so a font's pages must be added in order.
void FontQuad::addSourceTexture(Texture* _pTexture, uint16_t startSymbol, bool bIdentityTable) {
    static constexpr const char16_t* FUNCTION = u"FontQuad::addSourceTexture";
    if (startSymbol != CONTINUE_SYMBOLS) {
        nextSymbolToLoad = startSymbol;
    }
    const CodePointTable table =
        bIdentityTable ? CodePointTable::identity() : CodePointTable::forCodePage(currentCodePage());
    const size_t codepage2unicodeEntries = table.size();
    // Our own archives: a page with more cells than its table is a broken build of the fonts.
    RYX_ASSERT_AS(FUNCTION, nextSymbolToLoad + _pTexture->skins.size() <= codepage2unicodeEntries);
    for (Skin* skin : _pTexture->skins) {
        // The space's frame is counted but not stored, so a space draws nothing and takes its
        // width from missingGlyphWidth.
        if (nextSymbolToLoad != SPACE_SYMBOL) {
            FontGlyph* sym = &getGlyph(table[nextSymbolToLoad]);
            // Two frames must not land on the same code point.
            RYX_ASSERT_AS(FUNCTION, sym->pBaseQuad == NULL);
            // Glyph pages are halved to fit, never split: every frame is a quad.
            auto* glyphQuad = dynamic_cast<Quad*>(skin);
            RYX_ASSERT_AS(FUNCTION, glyphQuad != NULL);
            sym->pBaseQuad = glyphQuad;
            sym->pBaseQuad->setAnchor(ANCHOR_UPPER_LEFT);
            // Copied at load time, so letterSpacing has to be set before the pages are added.
            sym->spacing = letterSpacing;
            // The main symbols set the font's height. The extra ones must fit within it, so they
            // have to be loaded afterwards.
            if (nextSymbolToLoad < FIRST_EXTRA_SYMBOL) {
                fontHeightRaw = std::max(fontHeightRaw, truncated(sym->pBaseQuad->height));
            } else {
                RYX_ASSERT_AS(FUNCTION, sym->pBaseQuad->height <= fontHeightRaw);
            }
        }
        ++nextSymbolToLoad;
    }
}

// For the base name "Title" this looks for Title1, Title2 and so on, then TitleExtra1, TitleExtra2
// and so on. The name is stored first because addTextureSeries() builds the resource names from
// it.
void FontQuad::loadTextures(const std::u16string& baseName) {
    fontName = baseName;
    addTextureSeries(u"%s%d", 0);
    addTextureSeries(u"%sExtra%d", FIRST_EXTRA_SYMBOL);
}

void FontQuad::addTextureSeries(const char16_t* nameFormat, uint16_t firstSymbol) {
    for (int n = 1;; ++n) {
        auto* texture =
            dynamic_cast<Texture*>(ryx->pResourceManager->find(false, formatString(nameFormat, fontName, n)));
        // The first number without a texture ends the series: with pages 1 and 3 present, only
        // page 1 is loaded.
        if (!texture) {
            return;
        }
        addSourceTexture(texture, n == 1 ? firstSymbol : CONTINUE_SYMBOLS, false);
    }
}

// Makes a letter out of two glyphs already loaded. The base's quad is shared, not copied, and
// replaces whatever quad the code had before. A missing accent is an assertion failure, while a
// missing base only makes the call return false. For a computed height the upper-case and
// lower-case lines must already be set.
bool FontQuad::setCompositeChar(char16_t code, char16_t base, char16_t accent, int32_t accentOffsetY) {
    static constexpr const char16_t* FUNCTION = u"FontQuad::setCompositeChar";
    FontGlyph* sym = &getGlyph(code);
    const FontGlyph& b = getGlyph(base);
    const FontGlyph& a = getGlyph(accent);
    sym->pAccentQuad = a.pBaseQuad;
    RYX_ASSERT_AS(FUNCTION, sym->pAccentQuad != NULL);
    // The accent is taken back as well, or drawAccents() would draw it alone over the gap.
    if (!b.pBaseQuad) {
        // The letter keeps drawing as a missing glyph; one line per font says why.
        sym->pAccentQuad = nullptr;
        if (!bMissingBaseReported) {
            RYX_LOG(u"Font '%s' has no glyph for the base letter %d of the composite letter %d; such letters "
                    u"are skipped.",
                    fontName, static_cast<int32_t>(base), static_cast<int32_t>(code));
            bMissingBaseReported = true;
        }
        return false;
    }
    sym->pBaseQuad = b.pBaseQuad;
    const float baseWidth = static_cast<float>(truncated(b.pBaseQuad->width));
    const float accentWidth = static_cast<float>(truncated(a.pBaseQuad->width));
    // Centres the accent over the base; the added 1 rounds a half pixel up. Base 10 and accent 5
    // give (10 + 1 - 5) / 2 = 3. An accent wider than its base gets a negative offset.
    sym->accentOffsetX = truncated((baseWidth + 1 - accentWidth) * 0.5f);
    if (accentOffsetY == COMPUTED_ACCENT_OFFSET) {
        const int32_t line = isLowerCaseBase(base) ? fontLowercaseLineRaw : fontUppercaseLineRaw;
        sym->accentOffsetY = truncated(a.pBaseQuad->height - static_cast<float>(line) + 1);
    } else {
        sym->accentOffsetY = accentOffsetY;
    }
    sym->spacing = b.spacing;
    return true;
}

// Run this after the glyph pages are loaded, since every letter is made from their quads. Letters
// whose base is missing are skipped and the rest are still made.
void FontQuad::createCompositeChars() {
    if (languageText(TextTable::LANGUAGECOMPOSITECHARS, u"Yes") != u"Yes") {
        return;
    }
    const std::u16string codePage = currentCodePage();
    // Stays empty for other code pages, so the loop below makes nothing.
    std::span<const CompositeChar> set;
    if (codePage == u"1250") {
        set = POLISH_SET;
    } else if (codePage == u"1252") {
        set = WESTERN_SET;
    }
    for (const CompositeChar& c : set) {
        setCompositeChar(c.code, c.base, c.accent, c.accentOffsetY);
    }
}

// Snapping of origins follows the flag at once, but scale and the scaled metrics change only at
// the next onPresentationRestored(). Calling this before createFontCache() covers both.
void FontQuad::enablePixelSnap() {
    bPixelSnap = ryx->deviceClass == SMALL_SCREEN_DEVICE_CLASS;
}

void FontQuad::createFontCache() {
    // The baseline is the height of the first of these glyphs that the font has, as they stand on
    // the line without a descender. If it has none of them, the baseline keeps its earlier value.
    for (const char16_t reference : {u'A', u'a', u'0'}) {
        if (const Quad* quad = getGlyph(reference).pBaseQuad) {
            fontBaselineRaw = truncated(quad->height);
            break;
        }
    }
    // Replaces an existing cache, and with it the rows it handed out.
    pFontCache =
        std::make_unique<FontCache>(FontCache::graphicsScale() * fontHeightRaw + 1, bWhiteCacheBackground,
                                    formatString(u"%s%dpx", fontName, fontHeightRaw));
    onPresentationRestored();
}

// Recomputes what depends on the display's pixel scale. The raw metrics are the source and stay
// untouched, so repeated calls don't add up rounding: raw height 21 at scale.y 0.5 gives 10 each
// time.
void FontQuad::onPresentationRestored() {
    scale = V3(1.0f, 1.0f, 1.0f);
    if (bPixelSnap && ryx->pRyxGraphics) {
        scale = ryx->pRyxGraphics->pixelScale;
    }
    fontHeight = truncated(scale.y * static_cast<float>(fontHeightRaw));
    fontBaseline = truncated(scale.y * static_cast<float>(fontBaselineRaw));
    fontUppercaseLine = truncated(scale.y * static_cast<float>(fontUppercaseLineRaw));
    fontLowercaseLine = truncated(scale.y * static_cast<float>(fontLowercaseLineRaw));
}

// Raw pixels without the spacing, which callers add themselves. A character without a quad still
// takes up room.
int32_t FontQuad::glyphWidth(const FontGlyph& glyph) const {
    return glyph.pBaseQuad ? truncated(glyph.pBaseQuad->width) : missingGlyphWidth;
}

// On entry *pMaxWidth is a limit in raw pixels; on return it is the number of characters that fit.
// With three advances of 10 and a limit of 25, the third brings the sum to 30, so the result is 2
// characters and width 20.
void FontQuad::measureRaw(int& width, int& height, bool bIncludeLastSpacing, int* pMaxWidth, int flags,
                          std::u16string_view text) {
    if (flags & TextFlags::GDI_FONT) {
        if (pMaxWidth) {
            *pMaxWidth = static_cast<int>(text.size());
        }
        getGdiFont()->measureText(width, height, nullptr, nullptr, std::u16string(text));
        return;
    }
    int w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const FontGlyph& g = getGlyph(text[i]);
        int advance = glyphWidth(g);
        // Spacing belongs between characters, so the last one's counts only on request. When the
        // limit cuts the text short, the width still includes the spacing after the last character
        // kept.
        if (i + 1 < text.size() || bIncludeLastSpacing) {
            advance += g.spacing;
        }
        w += advance;
        if (pMaxWidth && w > *pMaxWidth) {
            *pMaxWidth = static_cast<int>(i);
            width = w - advance;
            height = fontHeightRaw;
            return;
        }
    }
    if (pMaxWidth) {
        *pMaxWidth = static_cast<int>(text.size());
    }
    width = w;
    height = fontHeightRaw;
}

void FontQuad::measure(float& width, float& height, bool bIncludeLastSpacing, int* pMaxWidth, int flags,
                       std::u16string_view text) {
    if (flags & TextFlags::GDI_FONT) {
        if (pMaxWidth) {
            *pMaxWidth = static_cast<int>(text.size());
        }
        getGdiFont()->measure(width, height, std::u16string(text));
        return;
    }
    // The caller's limit is in scaled units: 100 at scale.x 0.5 is 200 raw pixels. What comes back
    // through the same pointer is a character count and must not be scaled back.
    if (pMaxWidth) {
        *pMaxWidth = truncated(static_cast<float>(*pMaxWidth) / scale.x);
    }
    int w = 0;
    int h = 0;
    measureRaw(w, h, bIncludeLastSpacing, pMaxWidth, 0, text);
    width = static_cast<float>(w) * scale.x;
    height = static_cast<float>(h) * scale.y;
}

void FontQuad::measureMarkedUpRaw(int& width, int& height, std::u16string_view text) {
    width = 0;
    height = 0;
    // Each round measures the text up to the next separator, then skips the separator and its
    // code, which take no width. Pieces include their last spacing because the next piece follows
    // directly. An empty text leaves both results at 0.
    while (!text.empty()) {
        const size_t separator = text.find(TextMarkup::SEPARATOR);
        int w = 0;
        int h = 0;
        measureRaw(w, h, true, nullptr, 0, text.substr(0, separator));
        width += w;
        height = std::max(height, h);
        if (separator == std::u16string_view::npos) {
            break;
        }
        // The minimum covers a code cut off by the end of the text, as remove_prefix() must not go
        // past the end.
        text.remove_prefix(std::min(text.size(), separator + 1 + TextMarkup::CODE_LENGTH));
    }
}

void FontQuad::measureMarkedUp(float& width, float& height, std::u16string_view text) {
    int w = 0;
    int h = 0;
    measureMarkedUpRaw(w, h, text);
    width = static_cast<float>(w);
    height = static_cast<float>(h);
}

// The layout is worked out in raw pixels and then scaled. Snapping comes last because it compares
// the origin with the item's position, which is in scaled units.
V3 FontQuad::textOrigin(const Renderable* item, int flags, int32_t rawWidth) const {
    V3 origin =
        TextFlags::layoutOrigin(flags, rawWidth, {fontHeightRaw, fontBaselineRaw, fontUppercaseLineRaw});
    origin.x *= scale.x;
    origin.y *= scale.y;
    if (bPixelSnap && ryx->pRyxGraphics) {
        snapToPixel(item, origin);
    }
    return origin;
}

// Moves the origin so that the text starts on a whole device pixel as seen from the camera's
// target. Of the item it takes in only the position, not a rotation or scale. The caller must have
// checked that pRyxGraphics exists.
void FontQuad::snapToPixel(const Renderable* item, V3& origin) const {
    const RyxGraphics& graphics = *ryx->pRyxGraphics;
    V3 target;
    if (ryx->pCurrentContext && ryx->pCurrentContext->pCamera) {
        target = ryx->pCurrentContext->pCamera->lookAt;
    }
    const float dx = item->position.x + origin.x - target.x;
    const float dy = item->position.y + origin.y - target.y;
    const float fovWidth = static_cast<float>(graphics.fovWidth);
    const float fovHeight = static_cast<float>(graphics.fovHeight);
    const float viewportWidth = static_cast<float>(graphics.viewportWidth);
    const float viewportHeight = static_cast<float>(graphics.viewportHeight);
    // With a viewport of 1600 over a field of view of 800, a distance of 10.3 is 20.6 pixels, cut
    // to 20.
    const float px = static_cast<float>(truncated(viewportWidth / fovWidth * dx));
    const float py = static_cast<float>(truncated(viewportHeight / fovHeight * dy));
    // Adds only the difference: 20 pixels are 10 units again, so the origin moves by 10 - 10.3 =
    // -0.3.
    origin.x += px * fovWidth / viewportWidth - dx;
    origin.y += py * fovHeight / viewportHeight - dy;
}

// Without a graphics object the cache counts as enabled. Before createFontCache() the answer is
// false, so such a font still draws, glyph by glyph.
bool FontQuad::usesCache(int flags, size_t length) const {
    return bUseFontCache && pFontCache && (!ryx->pRyxGraphics || ryx->pRyxGraphics->bEnableFontCache) &&
           (flags & TextFlags::NO_FONT_CACHE) == 0 && length >= MIN_CACHED_TEXT_LENGTH;
}

void FontQuad::drawTextOn(Renderable* item, int flags, const std::u16string& text) {
    if (text.empty()) {
        return;
    }
    // The system font does its own measuring and layout, so this comes before any bitmap metrics
    // are used.
    if (flags & TextFlags::GDI_FONT) {
        getGdiFont()->drawTextOn(item, flags, text);
        return;
    }
    int w = 0;
    int h = 0;
    // The last spacing is left out, so an unseen gap after the text doesn't shift its alignment.
    measureRaw(w, h, false, nullptr, flags, text);
    const V3 origin = textOrigin(item, flags, w);
    Renderable textItem;
    textItem.position = origin;
    textItem.scale = scale;
    prepareTextItem(textItem, item);
    // Accents go first, while the text item still stands at the origin; both ways of drawing the
    // letters move it along the text. Cached rows hold base letters only, so the accents are
    // needed in either case.
    drawAccents(&textItem, text);
    if (usesCache(flags, text.size())) {
        drawFromCache(textItem, origin, text);
    } else {
        drawGlyphs(textItem, origin, text);
    }
}

void FontQuad::drawFromCache(Renderable& textItem, V3 origin, const std::u16string& text) {
    for (FontCacheEntry* row = getCacheEntry(text); row; row = row->pNext) {
        row->draw(&textItem);
        // A row's quad ends at the pen position after its last character, spacing included, so
        // adding its width puts the next row exactly where the text goes on.
        origin.x += row->pQuad->width * scale.x;
        textItem.setPosition(origin.x, origin.y, origin.z);
    }
}

void FontQuad::drawGlyphs(Renderable& textItem, V3 origin, std::u16string_view text) {
    for (const char16_t c : text) {
        const FontGlyph& g = getGlyph(c);
        if (g.pBaseQuad) {
            textItem.setSkin(g.pBaseQuad);
            textItem.setPosition(origin.x, origin.y, origin.z);
            textItem.render();
        }
        // Characters without a quad advance too. This sum must match the one in drawAccents(), or
        // accents drift away from their letters.
        origin.x += static_cast<float>(glyphWidth(g) + g.spacing) * scale.x;
    }
}

void FontQuad::drawAccents(Renderable* textItem, std::u16string_view text) {
    Renderable accentItem;
    // The accent item hangs from the text item, whose transform already holds the origin and
    // scale. Positions here are therefore raw pixels, while drawGlyphs() has to scale its own.
    prepareTextItem(accentItem, textItem);
    int32_t x = 0;
    for (const char16_t c : text) {
        const FontGlyph& g = getGlyph(c);
        if (g.pAccentQuad) {
            accentItem.setSkin(g.pAccentQuad);
            accentItem.setPosition(static_cast<float>(x + g.accentOffsetX),
                                   static_cast<float>(g.accentOffsetY), 0);
            accentItem.render();
        }
        x += glyphWidth(g) + g.spacing;
    }
}

// The row stays the cache's property and may be given to another text once it goes undrawn for
// cacheTTLframes frames.
FontCacheEntry* FontQuad::getCacheEntry(const std::u16string& text) {
    if (FontCacheEntry* entry = pFontCache->findText(text)) {
        return entry;
    }
    return pFontCache->addTextFromFontQuad(this, text);
}

FontGDI* FontQuad::getGdiFont() {
    if (!pFontGDI) {
        // The height is read once, at creation, so onPresentationRestored() must have set it
        // before the first GDI text.
        pFontGDI = std::make_unique<FontGDI>(fontHeight, V3(GDI_FONT_WIDTH_SCALE, 1.0f, 1.0f), GDI_FONT_FACE);
    }
    return pFontGDI.get();
}

void FontQuad::drawText(float x, float y, float z, UColor colour, int flags, const std::u16string& text) {
    Renderable item;
    item.color = colour;
    item.setPosition(x, y, z);
    drawTextOn(&item, flags, text);
}

void FontQuad::drawTextShadowOn(Renderable* item, int flags, V3 offset, UColor shadowColour,
                                const std::u16string& text) {
    if (ryx->pRyxGraphics && ryx->pRyxGraphics->bDrawShadows) {
        // The shadow borrows the caller's item, so its position and colour are saved here and put
        // back before the text itself is drawn. Drawing the shadow first leaves the text on top.
        const V3 position = item->position;
        const UColor colour = item->color;
        item->setPosition(position.x + offset.x, position.y + offset.y, position.z + offset.z);
        item->color = shadowColour;
        drawTextOn(item, flags, text);
        item->setPosition(position.x, position.y, position.z);
        item->color = colour;
    }
    drawTextOn(item, flags, text);
}

void FontQuad::drawTextShadow(float x, float y, float z, UColor colour, V3 offset, UColor shadowColour,
                              const std::u16string& text) {
    Renderable item;
    item.color = colour;
    item.setPosition(x, y, z);
    drawTextShadowOn(&item, SHADOW_TEXT_FLAGS, offset, shadowColour, text);
}

void FontQuad::drawTextEllipsis(Renderable* item, int flags, int maxWidth, const std::u16string& text) {
    drawTextOn(item, flags, fitWithEllipsis(maxWidth, text));
}

// Returns the text unchanged if it fits, otherwise its longest fitting start plus the ellipsis.
// The width is in scaled units and measured with the bitmap font.
std::u16string FontQuad::fitWithEllipsis(int maxWidth, const std::u16string& text) {
    float w = 0;
    float h = 0;
    measure(w, h, false, nullptr, 0, text);
    if (static_cast<float>(maxWidth) >= w) {
        return text;
    }
    float ellipsisWidth = 0;
    measure(ellipsisWidth, h, false, nullptr, 0, ELLIPSIS);
    int fitting = 0;
    // If not even the ellipsis fits, fitting stays 0 and the ellipsis is returned alone, wider
    // than maxWidth.
    if (static_cast<float>(maxWidth) >= ellipsisWidth) {
        fitting = truncated(static_cast<float>(maxWidth) - ellipsisWidth);
        // Here fitting goes in as a width and comes out as a character count: with maxWidth 100
        // and an ellipsis of 12, it enters as 88 and returns how many characters fit in that.
        measure(w, h, false, &fitting, 0, text);
    }
    return text.substr(0, static_cast<size_t>(fitting)) + ELLIPSIS;
}
