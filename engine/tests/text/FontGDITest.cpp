/*
 * Checks a font that gets its glyphs from the platform rasteriser: line metrics, measured widths,
 * the cache rows it fills and the pixels that reach the screen. Widths and stored coverage are
 * compared with a second rasteriser opened directly on the same font file. The fixture redirects
 * the test face before the engine starts and sets hq2x to 1; a test that wants another scale sets
 * it before constructing its font. The last test runs on a graphics device instead, so it makes
 * its own engine, context and face redirection.
 */
#include "core/Context.h"
#include "image/MemoryImageFile.h"
#include "render/Camera.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "support/FatalErrorCapture.h"
#include "support/GraphicsTestSupport.h"
#include "support/TestSupport.h"
#include "text/FontCache.h"
#include "text/FontCacheEntry.h"
#include "text/FontGDI.h"
#include "text/TextFlags.h"
#include "util/StringUtils.h"

#include <ryx/platform/TextRasterizer.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The literal metrics below, such as a baseline of 9 at height 12, belong to this font file; a
// different file would need different numbers.
const std::string FIXED_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Fonts asked for by this face name come from the fixed file, the same on every machine.
const std::u16string TEST_FACE = u"Test Sans";

// Opens the file without going through the face name. The height is in raw pixels, so a font of 12
// at scale 2 is compared with fixedFont(24).
std::unique_ptr<platform::TextRasterizer> fixedFont(int32_t cellHeight) {
    return platform::TextRasterizer::createFontFromFile(FIXED_FONT, cellHeight);
}

// Redirects TEST_FACE for as long as the object lives. The clearing call names no face, so it also
// covers a substitute that a test adds itself. Copying is deleted because a copy's destructor
// would end the redirection early.
class FixedFaceScope {
  public:
    FixedFaceScope() { platform::TextRasterizer::setFaceSubstitute(wideToUtf8(TEST_FACE), FIXED_FONT); }
    ~FixedFaceScope() { platform::TextRasterizer::clearFaceSubstitutes(); }
    FixedFaceScope(const FixedFaceScope&) = delete;
    FixedFaceScope& operator=(const FixedFaceScope&) = delete;
};

class FontGDITest : public ::testing::Test {
  protected:
    void SetUp() override { engine->hq2x = 1; }

    // Construction follows this order and destruction reverses it: the redirection is in place
    // before the engine starts and outlasts it, and the folder exists before its log path is
    // handed over.
    FixedFaceScope fixedFace;
    TemporaryFolder folder;
    HeadlessRyx engine{HeadlessStartup{folder.wideFile("test.log")}};
};

} // namespace

TEST_F(FontGDITest, LineMetricsFollowTheRawHeightAndAreLogged) {
    FontGDI font(12, V3(1, 1, 1), TEST_FACE);
    EXPECT_EQ(font.fontHeightRaw, 12);
    EXPECT_EQ(font.fontBaselineRaw, 9);
    EXPECT_EQ(font.fontUppercaseLineRaw, 2);
    EXPECT_EQ(font.fontLowercaseLineRaw, 4);
    // One more than the raw height, 12 + 1; at graphics scale 2 the same font gets 2 * 12 + 1 =
    // 25.
    EXPECT_EQ(font.pFontCache->lineHeight, 13);
    EXPECT_TRUE(font.pFontCache->bWhiteCacheBackground);
    EXPECT_EQ(font.pFontCache->cacheName, u"Test Sans12px");
    // The engine is still running here, so the lines must already have reached the file.
    const std::string log = readWholeFile(folder.file("test.log"));
    EXPECT_NE(log.find("FontGDI::FontGDI(): Creating GDI font (height=12 pixels, raw=12).\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(
        log.find("FontGDI::FontGDI(): fontBaselineRaw=9, fontUppercaseLineRaw=2, fontLowercaseLineRaw=4\r\n"),
        std::string::npos)
        << log;

    // Only the vertical scale enters the raw height: 20 stays 20 under x = 0.75, while 12 under y
    // = 0.5 becomes 12 / 0.5 = 24.
    FontGDI narrow(20, V3(0.75f, 1, 1), TEST_FACE);
    EXPECT_EQ(narrow.fontHeightRaw, 20);
    FontGDI halfHigh(12, V3(1, 0.5f, 1), TEST_FACE);
    EXPECT_EQ(halfHigh.fontHeightRaw, 24);
}

TEST_F(FontGDITest, MeasuringAddsTheOverhangsAndAPixelOfMarginOnEachSide) {
    FontGDI font(24, V3(1, 1, 1), TEST_FACE);
    auto reference = fixedFont(24);
    // The expected values are overhang plus margin: 'J' gives 2 + 1 = 3 on the left, 'A' gives 1 +
    // 1 = 2 on the right, and "Hello" has the margins alone.
    struct Case {
        std::u16string text;
        int expectedLeft;
        int expectedRight;
    };
    // At 24 pixels 'J' reaches two columns back and 'A' one column past its advance.
    for (const Case& c : {Case{u"Hello", 1, 1}, Case{u"Jo", 3, 1}, Case{u"JA", 3, 2}}) {
        int w = 0;
        int h = 0;
        int left = 0;
        int right = 0;
        font.measureText(w, h, &left, &right, c.text);
        EXPECT_EQ(w, reference->getTextExtent(c.text).cx + c.expectedLeft + c.expectedRight)
            << wideToUtf8(c.text);
        EXPECT_EQ(h, 24);
        EXPECT_EQ(left, c.expectedLeft);
        EXPECT_EQ(right, c.expectedRight);
        // Passing null for the overhangs must not take them out of the width.
        int bare = 0;
        font.measureText(bare, h, nullptr, nullptr, c.text);
        EXPECT_EQ(bare, w);
    }
    // Starting from 5 shows that an empty text really writes its results: no width, not even the
    // margins, but a full line height.
    int w = 5;
    int h = 5;
    int left = 0;
    font.measureText(w, h, &left, nullptr, u"");
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 24);
    EXPECT_EQ(left, 0);

    // measureText answers in raw pixels and measure applies the scale: the raw height is 24 / 0.5
    // = 48, which scales back to 24.
    FontGDI narrow(24, V3(0.75f, 0.5f, 1), TEST_FACE);
    int rawWidth = 0;
    narrow.measureText(rawWidth, h, nullptr, nullptr, u"Hello");
    float width = 0;
    float height = 0;
    narrow.measure(width, height, u"Hello");
    EXPECT_FLOAT_EQ(width, 0.75f * float(rawWidth));
    EXPECT_FLOAT_EQ(height, 0.5f * 48.0f);
}

TEST_F(FontGDITest, AtGraphicsScaleTwoTheFontRendersTwiceAsHighAndMeasuresHalf) {
    // Must come before the constructor, which already creates the cache with its line height.
    engine->hq2x = 2;
    FontGDI font(12, V3(1, 1, 1), TEST_FACE);
    EXPECT_EQ(font.pFontCache->lineHeight, 25);
    EXPECT_EQ(font.pFontCache->textureSize, 512);
    int w = 0;
    int h = 0;
    font.measureText(w, h, nullptr, nullptr, u"Hello");
    // The raw width is the extent at 24 pixels plus two margin pixels; halving it returns to
    // layout units and drops an odd pixel.
    EXPECT_EQ(w, (fixedFont(24)->getTextExtent(u"Hello").cx + 2) / 2);
    EXPECT_EQ(h, 12);
    const FontCacheEntry* row = font.renderText(u"Hello");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->pQuad->sourceRect.height(), 24);
    EXPECT_EQ(row->pQuad->sourceRect.width(), 2 * w);
    // In world units the row is as wide as the measured text.
    EXPECT_FLOAT_EQ(row->pQuad->width, float(w));
}

TEST_F(FontGDITest, RenderingKeepsALeftOverhangInsideAndStoresTheCoverage) {
    FontGDI font(24, V3(1, 1, 1), TEST_FACE);
    const std::u16string text = u"Jump";
    int w = 0;
    int h = 0;
    font.measureText(w, h, nullptr, nullptr, text);
    FontCacheEntry* row = font.getCacheEntry(text);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text, text);
    EXPECT_EQ(row->pNext, nullptr);
    EXPECT_EQ(row->pQuad->sourceRect.width(), w);
    // Asking again must find the existing row instead of making another.
    EXPECT_EQ(font.getCacheEntry(text), row);

    // The glyphs stand three columns in: the two of the overhang and one of margin.
    std::vector<uint32_t> expected(size_t(w) * 24, 0);
    fixedFont(24)->textOut(3, text, expected.data(), w, 24);
    const MemoryImageFile& image = *row->pQuad->pTexture->pSavedSourceData;
    const int32_t left = row->pQuad->sourceRect.left;
    const int32_t top = row->pQuad->sourceRect.top;
    int ink = 0;
    for (int32_t y = 0; y < 24; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t coverage = expected[size_t(y) * size_t(w) + size_t(x)] & 0xFFu;
            // Coverage becomes the alpha byte over constant white: 0x80 is stored as 0x80FFFFFF,
            // and an untouched pixel as 0x00FFFFFF rather than 0.
            ASSERT_EQ(image.pixel(left + x, top + y), coverage << 24 | 0x00FFFFFFu) << x << "," << y;
            ink += coverage != 0;
        }
    }
    // Two blank images would match as well, so the reference has to contain ink.
    EXPECT_GT(ink, 50);
    // The J's hook reaches column 1; column 0 is the margin.
    const auto columnInk = [&](int32_t x) {
        uint32_t sum = 0;
        for (int32_t y = 0; y < 24; ++y) {
            sum += expected[size_t(y) * size_t(w) + size_t(x)] & 0xFFu;
        }
        return sum;
    };
    EXPECT_EQ(columnInk(0), 0u);
    EXPECT_GT(columnInk(1), 0u);

    // An empty text has no row, so a caller has to expect null.
    EXPECT_EQ(font.renderText(u""), nullptr);
    EXPECT_EQ(font.getCacheEntry(u""), nullptr);
}

TEST_F(FontGDITest, AFaceNameOfThirtyOneCharactersIsFatal) {
    // LF_FACESIZE is 32 on Windows, so the limit is length < 31: 30 characters pass and 31 fail.
    // The passing name needs a substitute to have a font file behind it.
    const std::u16string thirty(30, u'x');
    platform::TextRasterizer::setFaceSubstitute(wideToUtf8(thirty), FIXED_FONT);
    EXPECT_EQ(fatalTextOf([&] { FontGDI font(12, V3(1, 1, 1), thirty); }), u"<no fatal error>");
    const std::string text =
        wideToUtf8(fatalTextOf([] { FontGDI font(12, V3(1, 1, 1), std::u16string(31, u'x')); }));
    EXPECT_NE(text.find("Statement: fontName.length() < LF_FACESIZE - 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Function: FontGDI::FontGDI()"), std::string::npos) << text;
}

TEST(FontGDIDevice, TextAppearsWhiteWhereItIsLaidOutAndNowhereElse) {
    FixedFaceScope fixedFace;
    GraphicsTestEngine test(windowedConfig(800));
    test.engine->hq2x = 1;
    Context context;
    test.engine->pCurrentContext = &context;
    FontGDI font(24, V3(1, 1, 1), TEST_FACE);
    int w = 0;
    int h = 0;
    font.measureText(w, h, nullptr, nullptr, u"Hello");
    const std::u16string longText = u"A longer text that needs more than one row of the cache";
    int longWidth = 0;
    font.measureText(longWidth, h, nullptr, nullptr, longText);
    // A cache row holds 254 pixels, so a text wider than 508 needs a third one.
    ASSERT_GT(longWidth, 2 * 254);
    struct Case {
        std::u16string text;
        int width;
        int flags;
        UColor colour;
        int worldX;
        int worldY;
        // Where the text's upper-left corner lands in world units.
        int left;
        int top;
    };
    // World y points up. CENTRE moves the corner left by half the width, RIGHT by the whole width,
    // BOTTOM raises it by the line height of 24 and BASELINE by the baseline.
    const Case cases[] = {
        {u"Hello", w, 0, 0xFFFFFFFFu, -100, 50, -100, 50},
        {u"Hello", w, TextFlags::CENTRE | TextFlags::BOTTOM, 0xFFFFFFFFu, 0, 0, -(w / 2), 24},
        {u"Hello", w, TextFlags::RIGHT | TextFlags::BASELINE, 0xFFFF0000u, 200, -100, 200 - w,
         -100 + font.fontBaselineRaw},
        // Three rows of the cache, drawn one after the other.
        {longText, longWidth, TextFlags::CENTRE, 0xFFFFFFFFu, 0, 0, -(longWidth / 2), 0},
    };
    for (const Case& c : cases) {
        test.graphics().clear();
        context.pCamera->render();
        font.drawText(float(c.worldX), float(c.worldY), 0, c.colour, c.flags, c.text);
        const std::vector<uint32_t> pixels = test.readPixels();
        // World (x, y) lies on pixel (x + 400, 240 - y - 1) at 800 by 480; a pixel of slack on each side.
        const int pixelLeft = c.left + 400 - 1;
        const int pixelRight = c.left + 400 + c.width + 1;
        std::vector<int> litColumns(size_t(c.width));
        // For the first case the top is 50, so the text starts on row 190 and the slack row is 240
        // - 50 - 1 = 189.
        const int pixelTop = 240 - c.top - 1;
        const int pixelBottom = 240 - c.top + h + 1;
        int lit = 0;
        int litOutside = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 800; ++x) {
                const uint32_t p = pixels[size_t(y) * 800 + size_t(x)];
                // Red decides what is lit because both the white and the red text carry it; faint
                // edge pixels below half are passed over.
                if (((p >> 16) & 0xFF) < 0x80) {
                    continue;
                }
                const bool inside = x >= pixelLeft && x < pixelRight && y >= pixelTop && y < pixelBottom;
                inside ? ++lit : ++litOutside;
                // Removes the slack column, so index 0 is the text's first column and the slack
                // columns are not counted as ink.
                if (inside && x - pixelLeft - 1 >= 0 && x - pixelLeft - 1 < c.width) {
                    ++litColumns[size_t(x - pixelLeft - 1)];
                }
                if (inside && (p & 0xFF) == 0xFF && c.colour == 0xFFFFFFFFu) {
                    EXPECT_EQ(p, 0xFFFFFFFFu);
                }
                if (c.colour == 0xFFFF0000u) {
                    EXPECT_EQ(p & 0xFFFF, 0u) << "a red text has no green or blue";
                }
            }
        }
        EXPECT_GT(lit, 80) << c.flags;
        EXPECT_EQ(litOutside, 0) << c.flags;
        // Every stretch of 30 columns holds ink: no row of a long text is missing or misplaced.
        for (int from = 0; from + 30 <= c.width; from += 30) {
            int stretch = 0;
            for (int x = from; x < from + 30; ++x) {
                stretch += litColumns[size_t(x)];
            }
            EXPECT_GT(stretch, 0) << "columns from " << from;
        }
    }
    // The context is destroyed before the engine declared above it, so the engine must let go of
    // the pointer first.
    test.engine->pCurrentContext = nullptr;
}
