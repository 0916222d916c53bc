/*
 * Fills one row of a cache texture with text and draws it as a single quad. A fill writes pixels
 * into the texture's saved source image, trims the quad to the text without its margins, then
 * copies the row's rectangle to the texture. Text too wide for one row continues in the rows
 * behind pNext, which the drawing code walks. Fills and draws both stamp lastUsedFrame, from which
 * the cache judges a row's age; reset() takes the stamp back.
 */
#include "text/FontCacheEntry.h"

#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "image/MemoryImageFile.h"
#include "render/Quad.h"
#include "render/Renderable.h"
#include "render/Texture.h"
#include "text/FontCache.h"
#include "text/FontGlyph.h"
#include "text/FontQuad.h"

#include <algorithm>

namespace {
// Keypad code of the upper-left corner.
constexpr int ANCHOR_UPPER_LEFT = 7;
} // namespace

RuntimeClass FontCacheEntry::classRecord(u"FontCacheEntry", &RyxBase::classRecord, nullptr);

FontCacheEntry::FontCacheEntry(Texture* texture, int32_t margin, const PixelRect& cacheBounds)
    : pQuad(std::make_unique<Quad>()), cacheBounds(cacheBounds), margin(margin) {
    pQuad->pTexture = texture;
    pQuad->setSourceRect(cacheBounds.left, cacheBounds.top, cacheBounds.bottom, cacheBounds.right);
}

// Defined here because the header only forward-declares Quad, and unique_ptr needs the complete
// type to delete it.
FontCacheEntry::~FontCacheEntry() = default;

void FontCacheEntry::reset() {
    pQuad->pTexture->getSavedSourceData()->clear(&cacheBounds, true);
    text.clear();
    // Continuation rows become primary again, since getFreeEntry() looks among primary rows.
    bPrimaryLine = true;
    lastUsedFrame = NEVER_USED;
    if (pNext) {
        pNext->reset();
        pNext = nullptr;
    }
}

void FontCacheEntry::fillCacheFromGDI(const UColor* pixels, int32_t srcWidth, int32_t srcHeight,
                                      const PixelRect& sourceRect) {
    lastUsedFrame = ryx->frameCounter;
    PixelPoint dest{cacheBounds.left + margin, cacheBounds.top};
    PixelRect block = sourceRect;
    // Neighbouring chunks overlap by a column in the margin, so filtering at the seams sees the neighbour.
    if (margin > 0) {
        // With margin 1, columns 100 to 200 of a 300 pixel wide image become 99 to 201 and land
        // one column further left. At the image's own edges there is no neighbour to take.
        if (block.left > 0) {
            --block.left;
            --dest.x;
        }
        if (block.right < srcWidth) {
            ++block.right;
        }
    }
    MemoryImageFile* pDestMIF = pQuad->pTexture->pSavedSourceData.get();
    RYX_ASSERT(pDestMIF != NULL);
    pDestMIF->unpurge();
    const int32_t loopWidth = block.right - block.left;
    const int32_t loopHeight = block.bottom - block.top;
    RYX_ASSERT(loopWidth <= cacheBounds.width());
    RYX_ASSERT(loopHeight <= cacheBounds.height());
    RYX_ASSERT(block.left >= 0 && block.top >= 0 && block.right <= srcWidth && block.bottom <= srcHeight);
    RYX_ASSERT(dest.x + loopWidth <= cacheBounds.right && dest.y + loopHeight <= pDestMIF->height);
    for (int32_t y = 0; y < loopHeight; ++y) {
        const UColor* source = pixels + size_t(block.top + y) * size_t(srcWidth) + size_t(block.left);
        for (int32_t x = 0; x < loopWidth; ++x) {
            // White text on black: the blue byte is the coverage.
            UColor& target = pDestMIF->pixel(dest.x + x, dest.y + y);
            // The top byte, the alpha, is replaced and the colour stays: target 0x00FFFFFF with
            // source 0x00808080 gives 0x80FFFFFF.
            target = (target & 0x00FFFFFFu) | (source[x] & 0xFFu) << 24;
        }
    }
    // The quad leaves out the borrowed margin columns, so rows drawn side by side don't show them
    // twice.
    const int32_t quadLeft = cacheBounds.left + margin;
    pQuad->setSourceRect(quadLeft, cacheBounds.top, cacheBounds.top + sourceRect.height(),
                         quadLeft + sourceRect.width());
    pQuad->setAnchor(ANCHOR_UPPER_LEFT);
    pQuad->pTexture->copyImageData(pDestMIF, &cacheBounds, nullptr);
}

void FontCacheEntry::draw(Renderable* textItem) {
    Renderable row;
    row.color = textItem->color;
    row.bSkipVisibility = true;
    row.setSkin(pQuad.get());
    row.setMatrixB(&textItem->xform);
    row.render();
    lastUsedFrame = ryx->frameCounter;
}

int32_t FontCacheEntry::fillCacheFromFontQuad(FontQuad* font, std::u16string_view text) {
    lastUsedFrame = ryx->frameCounter;
    const int32_t graphicsScale = FontCache::graphicsScale();
    int32_t x = cacheBounds.left + margin;
    const int32_t limit = cacheBounds.right - margin;
    MemoryImageFile* pDestMIF = pQuad->pTexture->getSavedSourceData();
    RYX_ASSERT(pDestMIF != NULL);
    pDestMIF->clear(&cacheBounds, font->bWhiteCacheBackground);
    int32_t numCharsBlitted = 0;
    for (const char16_t c : text) {
        const FontGlyph& glyph = font->getGlyph(c);
        // Clamped at 0 so that a large negative spacing can't move the pen back.
        const int32_t step =
            std::max(0, graphicsScale * font->glyphWidth(glyph) + graphicsScale * glyph.spacing);
        // A negative spacing makes the step shorter than the glyph's own pixels.
        const Quad* glyphQuad = glyph.pBaseQuad;
        // At scale 2, a glyph 20 device pixels wide (10 raw) with spacing -2 steps 16 pixels but
        // reaches 20.
        const int32_t reach = glyphQuad ? std::max(step, glyphQuad->sourceRect.width()) : step;
        if (x + reach >= limit) {
            break;
        }
        if (glyphQuad) {
            const PixelPoint dest{x, cacheBounds.top};
            pDestMIF->blit(glyphQuad->pTexture->getSavedSourceData(), &glyphQuad->sourceRect, &dest);
        }
        x += step;
        ++numCharsBlitted;
    }
    // A first character too wide for the row would give 0, and a caller that continues after the
    // returned count would never advance.
    RYX_ASSERT(numCharsBlitted > 0);
    const int32_t quadLeft = cacheBounds.left + margin;
    // The right edge is the pen position, so the last character's spacing is kept and the next row
    // joins on there.
    pQuad->setSourceRect(quadLeft, cacheBounds.top, cacheBounds.top + graphicsScale * font->fontHeightRaw, x);
    pQuad->setAnchor(ANCHOR_UPPER_LEFT);
    pQuad->pTexture->copyImageData(pDestMIF, &cacheBounds, nullptr);
    return numCharsBlitted;
}
