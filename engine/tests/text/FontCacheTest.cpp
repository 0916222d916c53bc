/*
 * Tests the cache that stores rendered texts in rows of shared textures. Most tests feed it
 * made-up pixels through addText and then look at the rows, their source rectangles and the
 * texture image. They cover how a wide text is split over chained rows, when a row may be taken
 * again, when another texture is added and when the cache is emptied. Age is counted in frames, so
 * the tests set the engine's frame counter by hand. The fixture sets the graphics scale to 1,
 * where a texture is 256 pixels wide and high.
 */
#include "core/HeadlessRyx.h"
#include "image/MemoryImageFile.h"
#include "io/ByteBuffer.h"
#include "io/MemoryIniFile.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "support/FatalErrorCapture.h"
#include "support/TestSupport.h"
#include "text/FontCache.h"
#include "text/FontCacheEntry.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// White text on black as a rasteriser leaves it: every colour byte holds the coverage, here a pattern
// that tells the columns apart.
std::vector<UColor> whiteOnBlack(int32_t width, int32_t height) {
    std::vector<UColor> pixels(size_t(width) * size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t coverage = uint32_t(x * 7 + y * 3 + 1) & 0xFFu;
            // The factor copies the byte into all three colours: coverage 8 becomes 0x080808. The
            // largest product is 0xFFFFFF, so nothing spills into the alpha byte.
            pixels[size_t(y) * size_t(width) + size_t(x)] = 0xFF000000u | coverage * 0x010101u;
        }
    }
    return pixels;
}

// Keeps the order of the cache's list, which the tests rely on when they expect a text in rows[1]
// or rows[3].
std::vector<FontCacheEntry*> rowsOf(const FontCache& cache) {
    std::vector<FontCacheEntry*> rows;
    for (BasicLink* node = cache.cacheEntries.firstChild; node; node = node->next) {
        rows.push_back(static_cast<FontCacheEntry*>(node));
    }
    return rows;
}

MemoryImageFile& imageOf(const FontCacheEntry* entry) {
    return *entry->pQuad->pTexture->pSavedSourceData;
}

class FontCacheTest : public ::testing::Test {
  protected:
    void SetUp() override { engine->hq2x = 1; }

    // Must be called before the FontCache under test is built, since the cache takes its time to
    // live from the settings at that point.
    void useConfig(const std::string& text) {
        ByteBuffer buffer;
        buffer.append(text.data(), int32_t(text.size()));
        engine->pConfig = std::make_unique<MemoryIniFile>(buffer);
    }

    // The default height of 15 fits a line height of 16 with one line to spare. The pixels last
    // only for the call, so later checks see what the cache has put in its own image.
    FontCacheEntry* addText(FontCache& cache, const std::u16string& text, int32_t width,
                            int32_t height = 15) {
        const std::vector<UColor> pixels = whiteOnBlack(width, height);
        return cache.addTextFromGDI(pixels.data(), text, width, height);
    }

    // Declared before the engine because its log file lies in this folder; the folder is also
    // destroyed after the engine for the same reason.
    TemporaryFolder folder;
    HeadlessRyx engine{HeadlessStartup{folder.wideFile("test.log")}};
};

} // namespace

TEST_F(FontCacheTest, RowsOfTheLineHeightFillATextureOfTheGraphicsScale) {
    struct Case {
        int hq2x;
        int32_t lineHeight;
        bool bWhite;
        int32_t textureSize;
        int textureFlags;
    };
    // Both cases give 16 rows: 256 / 16 is exactly 16, and 512 / 31 is 16 with 16 lines left over
    // at the bottom. The chunk width is the texture less a margin on each side: 256 - 2 = 254, and
    // 512 - 4 = 508.
    for (const Case& c : {Case{1, 16, true, 256, 8}, Case{2, 31, false, 512, 12}}) {
        engine->hq2x = c.hq2x;
        FontCache cache(c.lineHeight, c.bWhite, u"Test15px");
        EXPECT_EQ(cache.margin, c.hq2x);
        EXPECT_EQ(cache.maxChunkWidth, 254 * c.hq2x);
        const FontCacheEntry* first = addText(cache, u"text", 10, c.lineHeight - 1);
        ASSERT_EQ(cache.cacheTextures.countChildren(), 1);
        const auto* texture = static_cast<const Texture*>(cache.cacheTextures.firstChild);
        EXPECT_EQ(texture->name, u"FontCacheTexTest15px[0]");
        EXPECT_EQ(texture->flags, c.textureFlags);
        EXPECT_EQ(texture->realWidth, c.textureSize);
        EXPECT_EQ(first->pQuad->pTexture, texture);
        const std::vector<FontCacheEntry*> rows = rowsOf(cache);
        ASSERT_EQ(rows.size(), 16u);
        EXPECT_EQ(rows.front(), first);
        EXPECT_EQ(rows.back()->cacheBounds,
                  (PixelRect{0, 15 * c.lineHeight, 16 * c.lineHeight, c.textureSize}));
        // Away from the text the image keeps its background, transparent white or black.
        EXPECT_EQ(imageOf(first).pixel(c.textureSize - 1, c.textureSize - 1), c.bWhite ? 0x00FFFFFFu : 0u);
    }
}

TEST_F(FontCacheTest, AWideTextTakesChainedRowsOverlappingByAColumnInTheMargin) {
    FontCache cache(16, true, u"Wide");
    const std::vector<UColor> source = whiteOnBlack(600, 15);
    FontCacheEntry* first = cache.addTextFromGDI(source.data(), u"a wide text", 600, 15);
    ASSERT_NE(first, nullptr);
    std::vector<FontCacheEntry*> chain;
    for (FontCacheEntry* e = first; e; e = e->pNext) {
        chain.push_back(e);
    }
    ASSERT_EQ(chain.size(), 3u);
    // A row holds 254 columns at this scale, so 600 splits into 254 + 254 + 92.
    const int32_t widths[] = {254, 254, 92};
    for (size_t i = 0; i < chain.size(); ++i) {
        const FontCacheEntry& row = *chain[i];
        // The first row of a chain alone is primary and carries the text; the rows after it have
        // an empty one.
        EXPECT_EQ(row.bPrimaryLine, i == 0);
        EXPECT_EQ(row.text, i == 0 ? u"a wide text" : u"");
        const int32_t top = int32_t(i) * 16;
        // The drawn part begins at column 1, after the margin. For the third chunk this gives {1,
        // 32, 47, 93}.
        EXPECT_EQ(row.pQuad->sourceRect, (PixelRect{1, top, top + 15, 1 + widths[i]}));
        EXPECT_FLOAT_EQ(row.pQuad->width, float(widths[i]));
        EXPECT_EQ(row.lastUsedFrame, engine->frameCounter);
    }
    EXPECT_EQ(cache.findText(u"a wide text"), first);
    EXPECT_EQ(cache.findText(u"a wide"), nullptr);
    // Continuation rows have empty texts, yet a search for an empty text must not return one of
    // them.
    EXPECT_EQ(cache.findText(u""), nullptr);

    // Source column s of chunk k lies at 1 + s - 254k; each chunk also takes the columns beside it.
    const MemoryImageFile& image = imageOf(first);
    const auto alphaAt = [&](int32_t x, int32_t row, int32_t y) {
        return image.pixel(x, row * 16 + y) >> 24;
    };
    const auto coverage = [&](int32_t s, int32_t y) { return source[size_t(y) * 600 + size_t(s)] & 0xFFu; };
    // Takes the first, a middle and the last line of the text. Chunk 1 starts at source column
    // 254, which also lies in column 255 of the row before, while column 0 of its own row repeats
    // source column 253. Column 255 of chunk 1 is 255 - 1 + 254 = 508.
    for (const int32_t y : {0, 7, 14}) {
        // Nothing comes before the first source column, so this margin stays empty, as does the
        // one after the last column, 599.
        EXPECT_EQ(alphaAt(0, 0, y), 0u);
        EXPECT_EQ(alphaAt(1, 0, y), coverage(0, y));
        EXPECT_EQ(alphaAt(254, 0, y), coverage(253, y));
        EXPECT_EQ(alphaAt(255, 0, y), coverage(254, y));
        EXPECT_EQ(alphaAt(0, 1, y), coverage(253, y));
        EXPECT_EQ(alphaAt(1, 1, y), coverage(254, y));
        EXPECT_EQ(alphaAt(255, 1, y), coverage(508, y));
        EXPECT_EQ(alphaAt(0, 2, y), coverage(507, y));
        EXPECT_EQ(alphaAt(92, 2, y), coverage(599, y));
        EXPECT_EQ(alphaAt(93, 2, y), 0u);
    }
    // The colour stays the cleared white; the row's last line is below the text.
    EXPECT_EQ(image.pixel(1, 0) & 0x00FFFFFFu, 0x00FFFFFFu);
    EXPECT_EQ(alphaAt(1, 0, 15), 0u);
}

TEST_F(FontCacheTest, RowsAreReusedOnceUndrawnForTheTimeToLive) {
    FontCache cache(16, true, u"Reuse");
    EXPECT_EQ(cache.cacheTTLframes, 2);
    engine->frameCounter = 10;
    FontCacheEntry* wide = addText(cache, u"wide", 600);
    engine->frameCounter = 11;
    FontCacheEntry* young = addText(cache, u"young", 20);
    const std::vector<FontCacheEntry*> rows = rowsOf(cache);
    // The wide text holds rows 0 to 2, so the next text starts in the fourth.
    EXPECT_EQ(young, rows[3]);

    // Two frames after its last fill the wide text's rows are free: its first row is taken, and the
    // rows chained to it become free rows of their own.
    engine->frameCounter = 12;
    // Frame 12 is two frames after the wide text and one after the young one. With a time to live
    // of 2, the first is free and the second is not.
    FontCacheEntry* next = addText(cache, u"next", 20);
    // The entry object itself is reused, so the old pointer now stands for the new text.
    EXPECT_EQ(next, wide);
    EXPECT_EQ(next->pNext, nullptr);
    EXPECT_EQ(cache.findText(u"wide"), nullptr);
    EXPECT_EQ(cache.findText(u"next"), next);
    EXPECT_TRUE(rows[1]->bPrimaryLine);
    EXPECT_EQ(rows[1]->lastUsedFrame, FontCacheEntry::NEVER_USED);
    // The old text's pixels are gone from the freed rows.
    EXPECT_EQ(imageOf(next).pixel(100, 16 + 3), 0x00FFFFFFu);
    // The first freed row in list order is taken, ahead of the unused ones further down.
    EXPECT_EQ(addText(cache, u"other", 20), rows[1]);
    EXPECT_EQ(cache.findText(u"young"), young);
    EXPECT_EQ(cache.cacheTextures.countChildren(), 1);
}

TEST_F(FontCacheTest, ANewTextureComesOnlyWhenEveryRowIsTooYoung) {
    // Two rows of 128 lines fill a texture of 256. No frame passes between the texts, so neither
    // row can be taken for the third.
    FontCache cache(128, true, u"Tall");
    addText(cache, u"one", 10, 100);
    addText(cache, u"two", 10, 100);
    EXPECT_EQ(cache.cacheTextures.countChildren(), 1);
    FontCacheEntry* third = addText(cache, u"three", 10, 100);
    ASSERT_EQ(cache.cacheTextures.countChildren(), 2);
    const auto* second = static_cast<const Texture*>(cache.cacheTextures.lastChild);
    EXPECT_EQ(second->name, u"FontCacheTexTall[1]");
    EXPECT_EQ(third->pQuad->pTexture, second);
    // Adding a texture moves nothing: the earlier text still lies in the first one.
    EXPECT_EQ(cache.findText(u"one")->pQuad->pTexture, cache.cacheTextures.firstChild);
}

TEST_F(FontCacheTest, TheTimeToLiveComesFromTheSettingsAndIsAtLeastOne) {
    struct Case {
        std::string config;
        int32_t expected;
    };
    // A missing key gives the default of 2, and 0 and -3 are raised to 1.
    for (const Case& c :
         {Case{"", 2}, Case{"[FontCache]\ncacheTTLframes=5\n", 5}, Case{"[FontCache]\ncacheTTLframes=0\n", 1},
          Case{"[FontCache]\ncacheTTLframes=-3\n", 1}}) {
        useConfig(c.config);
        FontCache cache(16, true, u"Settings");
        EXPECT_EQ(cache.cacheTTLframes, c.expected) << c.config;
        // This holds for the first case too, whose settings are empty: building a cache leaves the
        // key in the settings.
        EXPECT_TRUE(engine->pConfig->hasKey(u"FontCache", u"cacheTTLframes"));
    }
    EXPECT_NE(readWholeFile(folder.file("test.log")).find("cacheTTLframes=-3 is below 1; using 1."),
              std::string::npos);
}

TEST_F(FontCacheTest, LosingTheDeviceOrPurgingEmptiesTheCache) {
    FontCache first(16, true, u"First");
    FontCache second(16, false, u"Second");
    addText(first, u"wide", 600);
    addText(second, u"text", 20);
    Texture unrelated(16, 16, 0);

    // Pausing keeps the cached rows. Freezing empties both caches, although the test calls neither
    // of them.
    engine->changeRYXmode(MODE_PAUSED);
    EXPECT_EQ(first.cacheEntries.countChildren(), 16);
    engine->changeRYXmode(MODE_FROZEN);
    for (const FontCache* cache : {&first, &second}) {
        EXPECT_EQ(cache->cacheEntries.countChildren(), 0);
        EXPECT_EQ(cache->cacheTextures.countChildren(), 0);
    }
    EXPECT_EQ(first.findText(u"wide"), nullptr);
    // The texture that belongs to no cache keeps its pieces, so only the caches' own textures were
    // dropped.
    EXPECT_NE(unrelated.pPieces, nullptr);

    // Texts come back on their next rendering.
    engine->changeRYXmode(MODE_OK);
    EXPECT_NE(addText(first, u"wide", 600), nullptr);
    EXPECT_EQ(first.cacheTextures.countChildren(), 1);
    first.onPurge();
    EXPECT_EQ(first.cacheEntries.countChildren(), 0);
    EXPECT_EQ(first.cacheTextures.countChildren(), 0);
}

TEST_F(FontCacheTest, MisuseIsFatal) {
    struct Case {
        std::function<void()> action;
        std::string statement;
        std::string function;
    };
    const Case cases[] = {
        {[&] {
             // One line higher than the 256 of the texture at this scale, so not a single row
             // fits.
             FontCache cache(257, true, u"TooTall");
             addText(cache, u"x", 10, 20);
         },
         "result != NULL", "FontCache::createCacheTexture"},
        {[&] {
             FontCache cache(16, true, u"Short");
             // The text has 17 lines and the row only 16.
             addText(cache, u"x", 10, 17);
         },
         "loopHeight <= cacheBounds.height()", "FontCacheEntry::fillCacheFromGDI"},
        {[&] {
             FontCache cache(16, true, u"Chained");
             FontCacheEntry* first = addText(cache, u"wide", 600);
             // A continuation row normally has an empty text. Giving it one by hand lets the
             // search match a row that is not primary.
             first->pNext->text = u"continued";
             cache.findText(u"continued");
         },
         "_o->bPrimaryLine", "FontCache::findText"},
    };
    for (const Case& c : cases) {
        const std::string text = wideToUtf8(fatalTextOf(c.action));
        // The line break and the brackets closing the two searched texts make sure that a longer
        // statement or function name does not pass.
        EXPECT_NE(text.find("Statement: " + c.statement + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("Function: " + c.function + "()"), std::string::npos) << text;
    }
}

// The longest time to live from the settings keeps every row in use: a row just filled is never taken
// again, not even by the next chunk of its own text.
TEST_F(FontCacheTest, TheLongestTimeToLiveNeverFreesARow) {
    useConfig("[FontCache]\ncacheTTLframes=2147483647\n");
    FontCache cache(16, true, u"Forever");
    engine->frameCounter = 10;
    FontCacheEntry* wide = addText(cache, u"wide", 600);
    std::vector<FontCacheEntry*> chain;
    // The limit of 4 ends the walk if a row were linked back into its own chain, where following
    // pNext would never reach null.
    for (FontCacheEntry* e = wide; e && chain.size() < 4; e = e->pNext) {
        chain.push_back(e);
    }
    const std::vector<FontCacheEntry*> rows = rowsOf(cache);
    EXPECT_EQ(chain, (std::vector<FontCacheEntry*>{rows[0], rows[1], rows[2]}));
    // The wide text is now 999990 frames old, still below the limit of 2147483647. Rows that were
    // never used must count as free all the same, so the next text gets the fourth row.
    engine->frameCounter = 1000000;
    EXPECT_EQ(addText(cache, u"next", 20), rows[3]);
    EXPECT_EQ(cache.findText(u"wide"), wide);
}
