/*
 * Draws text in a system font by way of a cache of rendered images. A draw measures the text, lets
 * TextFlags place it in raw pixels and scales that origin; then it takes the text's rows from the
 * cache, rendering them on a miss, and draws them from left to right. Layout and rendering share
 * measureText(), so both work from the same extent. The rasteriser works in device pixels,
 * graphicsScale() per raw pixel, and its measurements are divided back to raw ones.
 */
#include "text/FontGDI.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "render/Quad.h"
#include "render/Renderable.h"
#include "text/FontCache.h"
#include "text/FontCacheEntry.h"
#include "text/TextFlags.h"
#include "util/StringUtils.h"

#include <vector>

RuntimeClass FontGDI::classRecord(u"FontGDI", &RyxBase::classRecord, nullptr);

namespace {
// Room for a face name and its terminator, as in a GDI logical font.
constexpr size_t LF_FACESIZE = 32;
constexpr int32_t BASELINE_PERCENT = 80;
constexpr int32_t UPPERCASE_LINE_PERCENT = 20;
constexpr int32_t LOWERCASE_LINE_PERCENT = 34;
} // namespace

FontGDI::FontGDI(int32_t pixelHeight, V3 scale, const std::u16string& fontName)
    : pixelHeight(pixelHeight), scale(scale) {
    fontHeightRaw = static_cast<int32_t>(static_cast<float>(pixelHeight) / scale.y);
    fontBaselineRaw = fontHeightRaw * BASELINE_PERCENT / 100;
    fontUppercaseLineRaw = fontHeightRaw * UPPERCASE_LINE_PERCENT / 100;
    fontLowercaseLineRaw = fontHeightRaw * LOWERCASE_LINE_PERCENT / 100;
    RYX_LOG(u"Creating GDI font (height=%d pixels, raw=%d).", pixelHeight, fontHeightRaw);
    RYX_LOG(u"fontBaselineRaw=%d, fontUppercaseLineRaw=%d, fontLowercaseLineRaw=%d", fontBaselineRaw,
            fontUppercaseLineRaw, fontLowercaseLineRaw);
    RYX_ASSERT(fontName.length() < LF_FACESIZE - 1);
    hFont = platform::TextRasterizer::createFont(wideToUtf8(fontName), FontCache::graphicsScale() * fontHeightRaw);
    RYX_ASSERT(hFont != NULL);
    pFontCache = std::make_unique<FontCache>(FontCache::graphicsScale() * fontHeightRaw + 1, true,
                                             formatString(u"%s%dpx", fontName, pixelHeight));
}

FontGDI::~FontGDI() {
    // The cache goes first; by declaration order alone hFont would be destroyed before it.
    pFontCache.reset();
    hFont.reset();
}

void FontGDI::measureText(int& width, int& height, int* leftOverhang, int* rightOverhang,
                          const std::u16string& text) {
    // This also keeps front() and back() below from being called on an empty string. The overhangs
    // stay as passed in.
    if (text.empty()) {
        width = 0;
        height = fontHeightRaw;
        return;
    }
    const platform::TextExtent extent = hFont->getTextExtent(text);
    // Taken as code points, so a surrogate pair at either end is measured as one character.
    const std::u32string characters = platform::TextRasterizer::codePoints(text);
    const platform::CharABCWidths first = hFont->getCharABCWidths(characters.front());
    const platform::CharABCWidths last = hFont->getCharABCWidths(characters.back());
    int w = extent.cx;
    // A negative a or c means ink outside the advance box. An extent of 50 with a = -2 and c = -1
    // gives 50 + 2 + 1 + 2 = 55, with left overhang 3 and right overhang 2 in device pixels.
    if (first.a < 0) {
        w += -first.a;
        if (leftOverhang) {
            *leftOverhang = -first.a;
        }
    }
    if (last.c < 0) {
        w += -last.c;
        if (rightOverhang) {
            *rightOverhang = -last.c;
        }
    }
    w += 2;
    if (leftOverhang) {
        ++*leftOverhang;
    }
    if (rightOverhang) {
        ++*rightOverhang;
    }
    width = w / FontCache::graphicsScale();
    height = extent.cy / FontCache::graphicsScale();
}

void FontGDI::measure(float& width, float& height, const std::u16string& text) {
    int w = 0;
    int h = 0;
    measureText(w, h, nullptr, nullptr, text);
    width = static_cast<float>(w) * scale.x;
    height = static_cast<float>(h) * scale.y;
}

FontCacheEntry* FontGDI::renderText(const std::u16string& text) {
    int left = 0;
    int w = 0;
    int h = 0;
    measureText(w, h, &left, nullptr, text);
    const int32_t pw = w * FontCache::graphicsScale();
    const int32_t ph = h * FontCache::graphicsScale();
    // Empty text measures 0 wide and ends here, without taking a cache row.
    if (pw <= 0 || ph <= 0) {
        return nullptr;
    }
    std::vector<UColor> pixels(size_t(pw) * size_t(ph), 0);
    // A left overhang stays inside the image.
    hFont->textOut(left, text, pixels.data(), pw, ph);
    return pFontCache->addTextFromGDI(pixels.data(), text, pw, ph);
}

// The row belongs to the cache and may be reused once it goes undrawn for cacheTTLframes frames,
// so callers shouldn't keep the pointer.
FontCacheEntry* FontGDI::getCacheEntry(const std::u16string& text) {
    if (FontCacheEntry* entry = pFontCache->findText(text)) {
        return entry;
    }
    return renderText(text);
}

void FontGDI::drawTextOn(Renderable* item, int flags, const std::u16string& text) {
    if (text.empty()) {
        return;
    }
    int w = 0;
    int h = 0;
    measureText(w, h, nullptr, nullptr, text);
    V3 origin = TextFlags::layoutOrigin(flags, w, {fontHeightRaw, fontBaselineRaw, fontUppercaseLineRaw});
    origin.x *= scale.x;
    origin.y *= scale.y;
    Renderable textItem;
    textItem.color = item->color;
    textItem.bSkipVisibility = true;
    textItem.position = origin;
    textItem.scale = scale;
    textItem.setMatrixB(&item->xform);
    for (FontCacheEntry* row = getCacheEntry(text); row; row = row->pNext) {
        row->draw(&textItem);
        // The position is in the item's units, outside the text item's own scale, so the row's
        // width is scaled here.
        origin.x += row->pQuad->width * scale.x;
        textItem.setPosition(origin.x, origin.y, origin.z);
    }
}

void FontGDI::drawText(float x, float y, float z, UColor colour, int flags, const std::u16string& text) {
    Renderable item;
    item.color = colour;
    item.setPosition(x, y, z);
    drawTextOn(&item, flags, text);
}
