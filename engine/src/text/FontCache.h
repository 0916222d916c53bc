#pragma once
#include "object/RyxBase.h"
#include "util/UColor.h"

#include <cstdint>
#include <string>

class FontCacheEntry;
class FontQuad;

// Whole texts kept as images in rows of textures, so a text draws as one quad per row. Rows not drawn
// for cacheTTLframes frames are reused; the textures go when the device is lost.
class FontCache : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int DEFAULT_CACHE_TTL_FRAMES = 2;

    FontCache(int32_t lineHeight, bool bWhiteCacheBackground, const std::u16string& name);
    ~FontCache() override;

    // The engine's art resolution factor, 1 or 2: device pixels per raw pixel.
    static int32_t graphicsScale();

    // The primary row of the text, or null (always for the empty text).
    FontCacheEntry* findText(const std::u16string& text);
    // Stores a white-on-black rendering of the text (width by height pixels) in chained rows; the first.
    FontCacheEntry* addTextFromGDI(const UColor* pixels, const std::u16string& text, int32_t width,
                                   int32_t height);
    // Stores the text copied glyph by glyph from the bitmap font's pages in chained rows; the first.
    FontCacheEntry* addTextFromFontQuad(FontQuad* font, const std::u16string& text);

    void onRYXmodeChange(int oldMode, int newMode) override;
    void onPurge() override;

    int32_t textureSize;
    int32_t margin;
    int32_t maxChunkWidth;
    std::u16string cacheName;
    int32_t lineHeight;
    bool bWhiteCacheBackground;
    int32_t cacheTTLframes = DEFAULT_CACHE_TTL_FRAMES;
    RyxBase cacheTextures;
    RyxBase cacheEntries;

  private:
    void readSettings();
    // The first free primary row old enough to reuse, reset; else the first row of a new texture.
    FontCacheEntry* getFreeEntry();
    // Never used, or undrawn for cacheTTLframes frames.
    bool isOldEnough(const FontCacheEntry& entry) const;
    FontCacheEntry* createCacheTexture();
    void clear();
};
