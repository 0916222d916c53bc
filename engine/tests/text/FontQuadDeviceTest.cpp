/*
 * Draws text from synthetic glyph fonts on an offscreen device and reads whole frames back. The
 * main method is comparison: cached rows against single glyphs, or a composite letter against its
 * separately drawn parts, have to agree pixel for pixel. Each frame follows the same order of
 * clearing, rendering the camera, drawing and reading. Pixel snapping is checked on the computed
 * origin alone, without a frame.
 */
#include "core/Context.h"
#include "render/Camera.h"
#include "render/Renderable.h"
#include "support/GraphicsTestSupport.h"
#include "support/SyntheticFont.h"
#include "support/TestColours.h"
#include "text/FontCache.h"
#include "text/FontCacheEntry.h"
#include "text/FontQuad.h"
#include "text/TextFlags.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int FONT_HEIGHT = 14;

// Alpha is masked off, so black counts as empty whatever its alpha.
int inkedPixels(const std::vector<uint32_t>& pixels) {
    int count = 0;
    for (const uint32_t p : pixels) {
        count += (p & 0xFFFFFFu) != 0;
    }
    return count;
}

// An 800 by 480 view on the offscreen device, one world unit per pixel, with point filtering.
class FontQuadDeviceTest : public ::testing::Test {
  protected:
    // Runs before a test builds its font, because cells are assigned to characters through the
    // language's code page when a page is added.
    void SetUp() override {
        test.engine->hq2x = 1;
        test.engine->pCurrentContext = &context;
        useLanguage(*test.engine, u"1252", u"Yes");
    }
    // The context is declared after the engine and so destroyed before it; the pointer has to be
    // cleared while both still exist.
    void TearDown() override { test.engine->pCurrentContext = nullptr; }

    // Starts from a cleared frame, so two results can be compared without traces of the earlier
    // text.
    std::vector<uint32_t> drawn(FontQuad& font, float x, float y, int flags, const std::u16string& text) {
        test.graphics().clear();
        context.pCamera->render();
        font.drawText(x, y, 0, WHITE, flags, text);
        return test.readPixels();
    }

    GraphicsTestEngine test{windowedConfig(800)};
    Context context;
};

} // namespace

TEST_F(FontQuadDeviceTest, TheCacheAndTheGlyphsDrawIdenticalPixels) {
    // The literal is split after \x4E00 because the 'd' would otherwise be read as another hex
    // digit. No cell of 1252 maps to that character, so the text also covers a gap without a
    // glyph.
    const std::u16string texts[] = {u"Hello, World", u"abcd", u"a b  c\x4E00" u"d",
                                    u"Wrapping rows: the quick brown fox jumps over "
                                    u"the lazy dog, again and again and again"};
    for (const int spacing : {0, 1, 3}) {
        SyntheticFont font(pageWidths({{'W', 9}, {'m', 8}}), FONT_HEIGHT, spacing);
        for (const std::u16string& text : texts) {
            for (const int flags :
                 {0, TextFlags::CENTRE | TextFlags::BOTTOM, TextFlags::RIGHT | TextFlags::BASELINE}) {
                const std::vector<uint32_t> cached = drawn(*font.font, -150, 40, flags, text);
                // Without this check both frames could have been drawn glyph by glyph and would
                // agree without testing the cache.
                ASSERT_NE(font->pFontCache->findText(text), nullptr) << "drawn from the cache";
                const std::vector<uint32_t> glyphs =
                    drawn(*font.font, -150, 40, flags | TextFlags::NO_FONT_CACHE, text);
                EXPECT_GT(inkedPixels(glyphs), 50);
                EXPECT_EQ(cached, glyphs)
                    << "spacing " << spacing << " flags " << flags << " '" << wideToUtf8(text) << "'";
            }
        }
    }
}

TEST_F(FontQuadDeviceTest, AnAccentIsDrawnAtItsOffsetBeneathTheLetter) {
    // 'A' 7 wide; the acute accent 5 wide and 6 high, overlapping the letter's top by design.
    std::vector<int> heights(256, FONT_HEIGHT);
    heights[0xB4] = 6;
    SyntheticFont font(pageWidths({{'A', 7}, {0xB4, 5}}), FONT_HEIGHT, 1, heights);
    // Has to be set before createCompositeChars, which computes the accent offsets from it.
    font->fontUppercaseLineRaw = 3;
    font->createCompositeChars();
    const FontGlyph& aAcute = font->getGlyph(0xC1);
    ASSERT_NE(aAcute.pAccentQuad, nullptr);
    // Half of letter width plus spacing less accent width: (7 + 1 - 5) / 2 = 1, truncated.
    // Vertically it is accent height less capital line plus one, 4.
    EXPECT_EQ(aAcute.accentOffsetX, 1);
    EXPECT_EQ(aAcute.accentOffsetY, 6 - 3 + 1);

    // The reference: the accent alone at its offset, then the letter over it.
    test.graphics().clear();
    context.pCamera->render();
    font->drawText(20.0f + 1, 10.0f + 4, 0, WHITE, TextFlags::NO_FONT_CACHE, u"\xB4");
    font->drawText(20, 10, 0, WHITE, TextFlags::NO_FONT_CACHE, u"A");
    const std::vector<uint32_t> reference = test.readPixels();
    EXPECT_EQ(drawn(*font.font, 20, 10, TextFlags::NO_FONT_CACHE, u"\xC1"), reference);
    // The accent shows above the letter: in the rows over the letter's top there is ink.
    int above = 0;
    // The letter's top at world y 10 is the edge above row 230, and the accent's offset of 4 lifts
    // its top to row 226. Columns 420 to 427 are world x 20 to 27.
    for (int y = 240 - 14; y < 240 - 10; ++y) {
        for (int x = 420; x < 428; ++x) {
            above += (reference[size_t(y) * 800 + size_t(x)] & 0xFFFFFFu) != 0;
        }
    }
    EXPECT_GT(above, 4);
    // From the cache the accents come separately, the same.
    const std::u16string word = u"\xC1\xC1\xC1\xC1";
    // Four characters are the fewest that go through the cache, hence the repeated letter.
    EXPECT_EQ(drawn(*font.font, 20, 10, 0, word), drawn(*font.font, 20, 10, TextFlags::NO_FONT_CACHE, word));
}

TEST_F(FontQuadDeviceTest, ShadowsAndEllipsisDrawThroughTheSameLayout) {
    SyntheticFont font(std::vector<int>(256, 5), FONT_HEIGHT);
    test.graphics().bDrawShadows = false;
    // In 0x24 the 0x4 centres the text on x and the 0x20 puts its bottom edge on y.
    const std::vector<uint32_t> plain = drawn(*font.font, 0, 0, 0x24, u"Shadow");
    test.graphics().clear();
    context.pCamera->render();
    font->drawTextShadow(0, 0, 0, WHITE, V3(3, -3, 0), 0xFF0000FFu, u"Shadow");
    EXPECT_EQ(test.readPixels(), plain) << "without shadows the text is drawn once, laid out with 0x24";

    test.graphics().bDrawShadows = true;
    test.graphics().clear();
    context.pCamera->render();
    font->drawTextShadow(0, 0, 0, WHITE, V3(3, -3, 0), 0xFF0000FFu, u"Shadow");
    const std::vector<uint32_t> shadowed = test.readPixels();
    // The shadow's pixels are the glyphs' tinted blue: no red, no green.
    int blue = 0;
    // White text pixels carry red and green and drop out, so this counts only the shadow that the
    // text leaves free.
    for (const uint32_t p : shadowed) {
        blue += (p & 0xFFFF00u) == 0 && (p & 0xFFu) != 0;
    }
    EXPECT_GT(blue, 20);

    Renderable item;
    item.color = WHITE;
    test.graphics().clear();
    context.pCamera->render();
    font->drawTextEllipsis(&item, 0, 40, u"A long caption");
    const std::vector<uint32_t> cut = test.readPixels();
    EXPECT_EQ(cut, drawn(*font.font, 0, 0, 0, font->fitWithEllipsis(40, u"A long caption")));
    EXPECT_EQ(font->fitWithEllipsis(40, u"A long caption"), u"A lo...");
}

TEST_F(FontQuadDeviceTest, PixelSnapPutsTheOriginOnAWholeScreenPixelFromTheCameraTarget) {
    SyntheticFont font(std::vector<int>(256, 5), FONT_HEIGHT);
    // A viewport of 1000 by 600 pixels for the 800 by 480 field of view: 1.25 pixels per unit.
    test.graphics().viewportWidth = 1000;
    test.graphics().viewportHeight = 600;
    context.pCamera->lookAt = V3(2, 1, 0);
    Renderable item;
    item.setPosition(12.3f, -7.9f, 0);
    const V3 loose = font->textOrigin(&item, 0, 50);
    EXPECT_FLOAT_EQ(loose.x, 0);
    EXPECT_FLOAT_EQ(loose.y, 0);
    font->bPixelSnap = true;
    const V3 snapped = font->textOrigin(&item, 0, 50);
    // 10.3 units right of the target is 12.875 pixels: the text moves to pixel 12; 8.9 units down is
    // 11.125 pixels: to pixel 11.
    EXPECT_NEAR(snapped.x, 12 * 0.8f - 10.3f, 1e-5);
    // The result is a shift from the item's position. 12.875 is truncated to 12, not rounded to
    // 13: 12 * 0.8 - 10.3 = -0.7 across, and 8.9 - 11 * 0.8 = 0.1 up.
    EXPECT_NEAR(snapped.y, -11 * 0.8f + 8.9f, 1e-5);
    EXPECT_FLOAT_EQ(snapped.z, 0);
}
