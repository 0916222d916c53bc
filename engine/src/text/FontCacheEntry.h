#pragma once
#include "object/RyxBase.h"
#include "util/PixelRect.h"
#include "util/UColor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class FontQuad;
class Quad;
class Renderable;
class Texture;

// One row of a font cache texture: free, the start of a cached text, or the continuation of one.
class FontCacheEntry : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int32_t NEVER_USED = -999;

    FontCacheEntry(Texture* texture, int32_t margin, const PixelRect& cacheBounds);
    ~FontCacheEntry() override;

    // Takes a block of white-on-black pixels (srcWidth by srcHeight) as the row's coverage.
    void fillCacheFromGDI(const UColor* pixels, int32_t srcWidth, int32_t srcHeight,
                          const PixelRect& sourceRect);
    // Copies as many of the text's characters as fit in the row from the font's glyph pages; their count.
    int32_t fillCacheFromFontQuad(FontQuad* font, std::u16string_view text);
    // Frees the row and the rows chained to it.
    void reset();
    // Draws the row's quad in the text item's transform and colour.
    void draw(Renderable* textItem);

    bool bPrimaryLine = true;
    FontCacheEntry* pNext = nullptr;
    int32_t lastUsedFrame = NEVER_USED;
    std::u16string text;
    std::unique_ptr<Quad> pQuad;
    PixelRect cacheBounds;
    int32_t margin;
};
