/*
 * Checks how a caption lays out, fades and drops its glyphs, using letter widths set by hand so
 * that each position can be worked out on paper. The fixture fills a font, setText turns a string
 * into child glyphs, and the tests read those back from the caption's child list. Time moves only
 * when a test ticks the caption. The glyph pointers a test holds are good only until a tick or a
 * new text removes the glyphs.
 */
#include "support/WorldTest.h"

#include "level/SpriteText.h"
#include "level/TextGlyph.h"
#include "render/Quad.h"
#include "support/TestClock.h"
#include "text/FontQuad.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Counted between letters but not after the last one, so "GO!" is 28 wide and not 29.
constexpr int SPACING = 1;

// A font of three letters, G 10, O 12 and ! 4 units wide, and É: an E (8) with an accent (6) at (1, 9).
class SpriteTextTest : public WorldTest {
  protected:
    SpriteTextTest() {
        addLetter(u'G', 10);
        addLetter(u'O', 12);
        addLetter(u'!', 4);
        addLetter(u'E', 8);
        addLetter(u'\u00C9', 8);
        FontGlyph& accented = font.getGlyph(u'\u00C9');
        accented.pAccentQuad = newQuad(6);
        accented.accentOffsetX = 1;
        accented.accentOffsetY = 9;
    }

    // The fixture's vector owns the quad and the font gets a raw pointer. Growth of the vector
    // moves only the unique_ptrs, so pointers handed out earlier stay valid.
    Quad* newQuad(float width) {
        quads.push_back(std::make_unique<Quad>());
        quads.back()->setSize(width, 16);
        return quads.back().get();
    }

    void addLetter(char16_t c, float width) {
        FontGlyph& glyph = font.getGlyph(c);
        glyph.pBaseQuad = newQuad(width);
        glyph.spacing = SPACING;
    }

    std::vector<TextGlyph*> glyphs() const {
        std::vector<TextGlyph*> result;
        for (BasicLink* node = caption->firstChild; node; node = node->next) {
            // The cast is unchecked and holds only as long as the caption has no children but
            // TextGlyph objects.
            result.push_back(static_cast<TextGlyph*>(node));
        }
        return result;
    }

    // Ticks the caption (as its parent would, keeping it while it is marked) until the time.
    void runUntil(double endTime) {
        // Half a frame of slack keeps rounding in the summed clock from adding or dropping a tick
        // at the end time.
        while (clock + FRAME / 2 < endTime) {
            clock += FRAME;
            caption->tick(clock, FRAME);
        }
    }

    // Glyphs not yet marked for deletion.
    int liveGlyphs() const {
        int count = 0;
        for (const TextGlyph* glyph : glyphs()) {
            // A finished glyph can still sit in the child list while marked, so the flag is tested
            // rather than the list's length.
            count += glyph->bPendingDelete ? 0 : 1;
        }
        return count;
    }

    static uint32_t alphaOf(const TextGlyph* glyph) { return glyph->color >> 24; }

    // Declared before the font and the caption because members are destroyed in reverse order: the
    // caption goes first, then the font, and the quads they point to last.
    std::vector<std::unique_ptr<Quad>> quads;
    FontQuad font;
    std::unique_ptr<SpriteText> caption = std::make_unique<SpriteText>(&font, 100, 105, 0);
    double clock = 0;
};

TEST_F(SpriteTextTest, GlyphsAreCentredOnTheAnchorAndTypeIn) {
    caption->color = 0xFF20C0E0;
    caption->setText(u"GO!", 1.0);
    const std::vector<TextGlyph*> shown = glyphs();
    ASSERT_EQ(shown.size(), 3u);
    // 10 + 1 + 12 + 1 + 4 = 28 wide: from 100 - 14.
    const float xs[] = {86, 97, 110};
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i]->position, V3(xs[i], 105, 0)) << i;
        EXPECT_DOUBLE_EQ(shown[i]->delay, 0.05 * static_cast<double>(i));
        EXPECT_EQ(shown[i]->duration, 1.0);
        EXPECT_EQ(shown[i]->color & 0xFFFFFF, 0x20C0E0u);
        EXPECT_EQ(alphaOf(shown[i]), 0u) << "invisible before its first tick";
        EXPECT_TRUE(shown[i]->bSkipVisibility);
    }
    EXPECT_EQ(shown[0]->pSkin, font.getGlyph(u'G').pBaseQuad);
}

TEST_F(SpriteTextTest, GlyphAlphaFadesInHoldsAndFadesOut) {
    caption->setText(u"GO!", 1.0);
    TextGlyph* first = glyphs()[0];
    // The values fit a squared ramp over a quarter second at each end. At 0.125 the fade-in is
    // half done, 0.5 * 0.5 * 255 = 63.75, cut to 63; at 0.875 the fade-out is half done, (1 -
    // 0.25) * 255 = 191.25, cut to 191.
    const struct {
        double time;
        uint32_t alpha;
    } rows[] = {{0.125, 63}, {0.25, 255}, {0.5, 255}, {0.875, 191}, {1.0, 0}};
    for (const auto& row : rows) {
        runUntil(row.time);
        EXPECT_EQ(alphaOf(first), row.alpha) << row.time;
    }
    // Letters start 0.05 apart and each lasts 1.0, so they end at 1.0, 1.05 and 1.1. One frame
    // past 1.0 only the G has ended; one frame past 1.1 none is left.
    runUntil(1.0 + FRAME);
    EXPECT_EQ(liveGlyphs(), 2) << "the first glyph is gone after its end";
    EXPECT_FALSE(caption->bPendingDelete);
    runUntil(1.1 + FRAME);
    EXPECT_EQ(caption->countChildren(), 0);
    EXPECT_TRUE(caption->bPendingDelete) << "an emptied caption ends itself";
}

TEST_F(SpriteTextTest, ShortDurationsVanishWhileFadingIn) {
    caption->setText(u"G", 0.2);
    TextGlyph* glyph = glyphs()[0];
    // A single large step to the glyph's end. It is still fading in there: 0.2 / 0.25 = 0.8, and
    // 0.8 * 0.8 * 255 = 163.2. This direct tick leaves the fixture's clock at 0, so the second
    // caption below starts from there.
    caption->tick(0.2, 0.2);
    EXPECT_EQ(alphaOf(glyph), 163u);
    caption->setText(u"G", 0.2);
    glyph = glyphs()[0];
    uint32_t highest = 0;
    // Read before each tick: the tick that ends the glyph may delete it.
    while (liveGlyphs() > 0) {
        highest = std::max(highest, alphaOf(glyph));
        runUntil(clock + FRAME);
    }
    EXPECT_LT(highest, 255u);
    EXPECT_GT(highest, 100u);
}

TEST_F(SpriteTextTest, NewTextReplacesTheCaptionAndAnEmptyOneClearsIt) {
    caption->bDeleteWhenEmpty = false;
    caption->setText(u"GO!", 1.0);
    runUntil(0.5);
    // Replaces a caption whose three glyphs are all still showing, so a count of two proves that
    // the old ones left at once and did not fade out first.
    caption->setText(u"OG", 2.0);
    std::vector<TextGlyph*> shown = glyphs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->pSkin, font.getGlyph(u'O').pBaseQuad);
    EXPECT_EQ(shown[1]->duration, 2.0);
    caption->setText(u"", 1.0);
    EXPECT_EQ(caption->countChildren(), 0);
    runUntil(1.0);
    EXPECT_FALSE(caption->bPendingDelete) << "a kept caption stays";
}

TEST_F(SpriteTextTest, AccentsAreSecondSpritesAndUnknownCharactersAdvanceByTheDefaultWidth) {
    caption->setText(u"\u00C9?G", 1.0);
    const std::vector<TextGlyph*> shown = glyphs();
    // Three characters give four glyphs, since the accent is a sprite of its own that follows its
    // letter in the list.
    ASSERT_EQ(shown.size(), 4u);
    // É 8 + 1, ? (no glyph) 4 + 0, G 10: 23 wide, from 100 - 11.
    EXPECT_EQ(shown[0]->position, V3(89, 105, 0));
    EXPECT_EQ(shown[1]->pSkin, font.getGlyph(u'\u00C9').pAccentQuad);
    // The letter's place plus the accent offset: 89 + 1 and 105 + 9. The accent's own width of 6
    // does not move the pen, so the next character starts at 89 + 8 + 1 = 98.
    EXPECT_EQ(shown[1]->position, V3(90, 114, 0));
    EXPECT_EQ(shown[1]->delay, shown[0]->delay);
    // A character the font lacks still gets a glyph, only without a skin, and the G after it
    // starts 4 further on.
    EXPECT_EQ(shown[2]->pSkin, nullptr);
    EXPECT_EQ(shown[2]->position, V3(98, 105, 0));
    EXPECT_EQ(shown[3]->position, V3(102, 105, 0));
    runUntil(0.5);
    EXPECT_EQ(alphaOf(shown[1]), 255u) << "the accent fades with its letter";
}

} // namespace
