#pragma once
#include "object/RyxBase.h"
#include "util/UColor.h"
#include "util/V3.h"

#include <ryx/platform/TextRasterizer.h>

#include <cstdint>
#include <memory>
#include <string>

class FontCache;
class FontCacheEntry;
class Renderable;

// Text in a system TrueType font: rasterised white on black, stored in the font's cache and drawn from
// there. It has the bitmap fonts' line metrics and text layout.
class FontGDI : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    FontGDI(int32_t pixelHeight, V3 scale, const std::u16string& fontName);
    ~FontGDI() override;

    // Raw size: the text's extent plus overhangs and a margin of one device pixel on each side. Each given
    // overhang (passed in as 0) receives that side's overhang plus the margin.
    void measureText(int& width, int& height, int* leftOverhang, int* rightOverhang,
                     const std::u16string& text);
    void measure(float& width, float& height, const std::u16string& text);
    // The first cache row of a new rendering, or null when it is 0 pixels wide.
    FontCacheEntry* renderText(const std::u16string& text);
    // The cached text, rendered on first request.
    FontCacheEntry* getCacheEntry(const std::u16string& text);
    // Draws the text laid out by the flags in the item's transform and colour.
    void drawTextOn(Renderable* item, int flags, const std::u16string& text);
    void drawText(float x, float y, float z, UColor colour, int flags, const std::u16string& text);

    int32_t pixelHeight;
    std::unique_ptr<FontCache> pFontCache;
    int32_t fontHeightRaw;
    int32_t fontBaselineRaw;
    int32_t fontUppercaseLineRaw;
    int32_t fontLowercaseLineRaw;
    V3 scale;
    std::unique_ptr<platform::TextRasterizer> hFont;
};
