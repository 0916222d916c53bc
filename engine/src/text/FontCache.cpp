/*
 * Stores drawn text in rows of shared textures so that it can be found again by its string. A
 * caller tries findText and on a miss adds the text, which takes as many rows as its width needs,
 * linked through pNext with the string on the first. A row comes from text unused for
 * cacheTTLframes frames, or from a new texture when none is old enough. Entry pointers are
 * therefore borrowed: reuse gives a row to other text, and losing the device or a purge deletes
 * them all.
 */
#include "text/FontCache.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "image/MemoryImageFile.h"
#include "io/MemoryIniFile.h"
#include "render/Texture.h"
#include "text/FontCacheEntry.h"
#include "util/StringUtils.h"

#include <algorithm>

RuntimeClass FontCache::classRecord(u"FontCache", &RyxBase::classRecord, nullptr);

namespace {
constexpr int32_t BASE_TEXTURE_SIZE = 256;
constexpr int32_t BASE_CHUNK_WIDTH = 254;
const std::u16string SETTINGS_SECTION = u"FontCache";
} // namespace

// Everything grows with the graphics scale, and a chunk plus a margin on both sides fills a row:
// 254 + 2 * 1 = 256 at scale 1, 508 + 2 * 2 = 512 at scale 2.
FontCache::FontCache(int32_t lineHeight, bool bWhiteCacheBackground, const std::u16string& name)
    : textureSize(BASE_TEXTURE_SIZE * graphicsScale()), margin(graphicsScale()),
      maxChunkWidth(BASE_CHUNK_WIDTH * graphicsScale()), cacheName(name), lineHeight(lineHeight),
      bWhiteCacheBackground(bWhiteCacheBackground) {
    readSettings();
}

FontCache::~FontCache() {
    clear();
}

int32_t FontCache::graphicsScale() {
    return std::max(ryx->hq2x, 1);
}

void FontCache::readSettings() {
    if (!ryx->pConfig) {
        return;
    }
    cacheTTLframes = ryx->pConfig->intSetting(SETTINGS_SECTION, u"cacheTTLframes", DEFAULT_CACHE_TTL_FRAMES);
    // A row filled in this frame must not be taken again while its own text is still being stored.
    if (cacheTTLframes < 1) {
        RYX_LOG(u"cacheTTLframes=%d is below 1; using 1.", cacheTTLframes);
        cacheTTLframes = 1;
    }
}

FontCacheEntry* FontCache::findText(const std::u16string& text) {
    // Free rows hold the empty text: it is never cached.
    if (text.empty()) {
        return nullptr;
    }
    for (BasicLink* node = cacheEntries.firstChild; node; node = node->next) {
        auto* _o = static_cast<FontCacheEntry*>(node);
        if (_o->text == text) {
            // The add methods put text on the first row of a chain only, so a match on a
            // continuation row means the chain is broken.
            if (!_o->bPrimaryLine) {
                raiseAssertionFailure(u"Assertion failed.", "_o->bPrimaryLine", RYX_FUNCTION_NAME, __FILE__,
                                      __LINE__);
            }
            return _o;
        }
    }
    return nullptr;
}

bool FontCache::isOldEnough(const FontCacheEntry& entry) const {
    // In 64 bits: the sum overflows 32 for a time to live near the largest setting.
    return entry.lastUsedFrame == FontCacheEntry::NEVER_USED ||
           int64_t{ryx->frameCounter} >= int64_t{entry.lastUsedFrame} + cacheTTLframes;
}

FontCacheEntry* FontCache::getFreeEntry() {
    for (BasicLink* node = cacheEntries.firstChild; node; node = node->next) {
        auto* entry = static_cast<FontCacheEntry*>(node);
        // Continuation rows are passed over, because the row before them still points to them.
        if (entry->bPrimaryLine && isOldEnough(*entry)) {
            entry->reset();
            return entry;
        }
    }
    return createCacheTexture();
}

FontCacheEntry* FontCache::createCacheTexture() {
    // The line height must lie between 1 and the texture size, or there is no row to return. At
    // 256 texels and a height of 20 there are 12 rows, and the last 16 texels stay unused.
    const int32_t rows = textureSize / lineHeight;
    int flags = Texture::FLAG_KEEP_SOURCE;
    if (textureSize > BASE_TEXTURE_SIZE) {
        flags |= Texture::FLAG_ALLOW_512;
    }
    auto* texture = new Texture(textureSize, textureSize, flags);
    texture->name = formatString(u"FontCacheTex%s[%d]", cacheName, cacheTextures.countChildren());
    cacheTextures.addChild(texture);
    MemoryImageFile* image = texture->getSavedSourceData();
    image->clear(nullptr, bWhiteCacheBackground);
    // Gives the device texture the cleared background too, so that it matches the image in memory
    // before any row is filled.
    texture->copyImageData(image, nullptr, nullptr);
    FontCacheEntry* result = nullptr;
    for (int32_t i = 0; i < rows; ++i) {
        // The rectangle's order is left, top, bottom, right.
        auto* entry =
            new FontCacheEntry(texture, margin, {0, i * lineHeight, (i + 1) * lineHeight, textureSize});
        cacheEntries.addChild(entry);
        if (!result) {
            result = entry;
        }
    }
    RYX_ASSERT(result != NULL);
    return result;
}

FontCacheEntry* FontCache::addTextFromGDI(const UColor* pixels, const std::u16string& text, int32_t width,
                                          int32_t height) {
    FontCacheEntry* first = nullptr;
    FontCacheEntry* previous = nullptr;
    int32_t x = 0;
    // Runs at least once, so even a width of 0 yields an entry. At scale 1 a width of 600 is cut
    // into 0 to 254, 254 to 508 and 508 to 600.
    do {
        const int32_t right = std::min(width, x + maxChunkWidth);
        FontCacheEntry* entry = getFreeEntry();
        if (previous) {
            previous->pNext = entry;
            entry->bPrimaryLine = false;
        } else {
            first = entry;
            entry->text = text;
        }
        entry->fillCacheFromGDI(pixels, width, height, {x, 0, height, right});
        x += maxChunkWidth;
        previous = entry;
    } while (x < width);
    return first;
}

FontCacheEntry* FontCache::addTextFromFontQuad(FontQuad* font, const std::u16string& text) {
    FontCacheEntry* first = nullptr;
    FontCacheEntry* previous = nullptr;
    std::u16string_view remaining = text;
    // Empty text takes no row and returns null.
    while (!remaining.empty()) {
        FontCacheEntry* entry = getFreeEntry();
        if (previous) {
            previous->pNext = entry;
            entry->bPrimaryLine = false;
        } else {
            first = entry;
            entry->text = text;
        }
        // The font decides how many characters fit in the row; each call must take at least one,
        // or the loop would not end.
        const int32_t numCharsBlitted = entry->fillCacheFromFontQuad(font, remaining);
        remaining.remove_prefix(static_cast<size_t>(numCharsBlitted));
        previous = entry;
    }
    return first;
}

void FontCache::onRYXmodeChange(int oldMode, int newMode) {
    if (oldMode == MODE_PAUSED && newMode == MODE_FROZEN) {
        clear();
    }
}

void FontCache::onPurge() {
    clear();
}

void FontCache::clear() {
    // Entries go first, since they were built on the textures deleted next.
    cacheEntries.deleteAllChildren();
    cacheTextures.deleteAllChildren();
}
