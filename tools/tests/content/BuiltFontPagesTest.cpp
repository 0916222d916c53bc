/*
 * Loads the glyph pages from the built archives into real font objects and compares what the fonts
 * report with the cell records read straight from the same archives. A test first registers the
 * textures under the names the font looks up, then makes the font, attaches its pages, and
 * finishes it with composites, pixel snapping and the cache. After that it checks glyph counts,
 * line metrics, accents and text widths. The paged fonts find their textures by a numbered base
 * name, while the tiny font is given each texture with its first symbol.
 */
#include "ArchiveReader.h"

#include "core/HeadlessRyx.h"
#include "image/MemoryImageFile.h"
#include "io/FileManager.h"
#include "io/ResourceManager.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "support/SyntheticFont.h"
#include "support/TestSupport.h"
#include "text/CodePointTable.h"
#include "text/FontQuad.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The game's fonts as the built archives hold them, loaded and set up as the application does.
namespace {

const std::string GAME_FOLDER = FROSTVALE_GAME_FOLDER;
const std::string MAIN_ARCHIVE = GAME_FOLDER + "/FVL.dat";
const std::string CODE_PAGE_ARCHIVE = MAIN_ARCHIVE + ".1252";
constexpr int TEXTURE_FLAGS = 14;
constexpr int SPACE = 32;
// The tiny page starts at '!', so a character's cell is its code less 33: 'A' (65) is cell 32.
constexpr int TINY_FIRST_SYMBOL = 33;
constexpr int EDITOR_SYMBOLS_START = 128;

// What the application sets on one font, plus where its pages lie in the archive and under which
// base name their textures are registered. The missing glyph's width is also the advance of a
// space.
struct FontSetUp {
    const char* folder;
    const char16_t* textureBase;
    int missingGlyphWidth;
    int letterSpacing;
    int lowercaseLine;
    int uppercaseLine;
    bool bWhiteCacheBackground;
    bool bUseFontCache;
    bool bComposite;
    bool bPixelSnap;
};

constexpr FontSetUp TINY = {"font-tiny", u"fontTinyTex", 3, 1, 0, 0, true, true, false, true};
// Each outline font differs from its plain twin in its names, in spacing one less, and in having
// no white cache background.
constexpr FontSetUp PAGED_FONTS[] = {
    {"font-small", u"fontSmallTex", 3, 0, 5, 2, true, true, false, true},
    {"font-small-outline", u"fontSmallOutlineTex", 3, -1, 5, 2, false, true, false, true},
    {"font-medium", u"fontMediumTex", 6, 0, 10, 6, true, true, true, false},
    {"font-medium-outline", u"fontMediumOutlineTex", 6, -1, 10, 6, false, true, true, false},
    {"font-large", u"fontLargeTex", 16, -4, 14, 8, false, false, true, false},
};

// Pages count from 1, so the first of font-small is gfx/font/1252/font-small-1.tga.
std::string pageEntry(const char* folder, int page) {
    return std::string("gfx/font/1252/") + folder + "-" + std::to_string(page) + ".tga";
}

// The number of code points that draw a glyph.
int glyphCount(FontQuad& font) {
    int count = 0;
    // The counter is wider than char16_t on purpose: a 16-bit one would wrap from 0xFFFF to 0 and
    // the loop would never end.
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        count += font.getGlyph(char16_t(code)).pBaseQuad != nullptr;
    }
    return count;
}

// The first row of the glyph's cell with a mostly opaque light pixel, the fill and not an outline; -1 for
// none.
int firstInkRow(const FontQuad& font, char16_t code) {
    // The cast is needed because getGlyph is not const. The quad is used unchecked, so callers
    // must pass a character that has a glyph.
    const Quad* quad = const_cast<FontQuad&>(font).getGlyph(code).pBaseQuad;
    const MemoryImageFile& page = *quad->pTexture->pSavedSourceData;
    const PixelRect& cell = quad->sourceRect;
    for (int y = cell.top; y < cell.bottom; ++y) {
        for (int x = cell.left; x < cell.right; ++x) {
            const uint32_t pixel = page.pixel(x, y);
            // Alpha is the top byte and bits 8 to 15 are one colour channel. An opaque black
            // outline pixel, 0xFF000000, passes the first test but fails the second; opaque white
            // passes both.
            if ((pixel >> 24) > 0x80 && (pixel >> 8 & 0xFF) > 0x80) {
                return y - cell.top;
            }
        }
    }
    return -1;
}

// Members are destroyed in reverse order: the textures go while the engine they are registered
// with still lives, and the folder that holds the engine's log goes last.
class BuiltFontPages : public ::testing::Test {
  protected:
    void SetUp() override {
        engine->hq2x = 1;
        useLanguage(*engine, u"1252", u"Yes");
    }

    // Registers the font's numbered glyph pages as the loader does; answers their cells in symbol order.
    std::vector<SkinRecord> loadPages(const FontSetUp& setUp) {
        const ArchiveReader archive(CODE_PAGE_ARCHIVE);
        std::vector<SkinRecord> cells;
        // Stops at the first missing page number. With no page at all the result is empty, which
        // the caller's count of 256 cells catches.
        for (int n = 1; archive.contains(pageEntry(setUp.folder, n)); ++n) {
            const std::string entry = pageEntry(setUp.folder, n);
            const std::vector<SkinRecord> records = archive.skins(entry).records;
            // Appending page after page keeps a cell's index equal to its symbol less the font's
            // first symbol, which expectedWidth relies on.
            cells.insert(cells.end(), records.begin(), records.end());
            // Gives names such as fontSmallTex1, built on the same base that the test later passes
            // to loadTextures.
            registerTexture(formatString(u"%s%d", std::u16string(setUp.textureBase), n), entry);
        }
        return cells;
    }

    // The fixture owns the texture and the resource manager gets a plain pointer; the pointer
    // stays valid when the vector grows, as only the unique_ptr moves.
    Texture* registerTexture(const std::u16string& name, const std::string& entry) {
        textures.push_back(std::make_unique<Texture>(TEXTURE_FLAGS, utf8ToWide(entry)));
        engine->pResourceManager->addResource(textures.back().get(), name);
        return textures.back().get();
    }

    std::unique_ptr<FontQuad> makeFont(const FontSetUp& setUp) {
        auto font = std::make_unique<FontQuad>();
        font->missingGlyphWidth = setUp.missingGlyphWidth;
        font->letterSpacing = setUp.letterSpacing;
        font->fontLowercaseLineRaw = setUp.lowercaseLine;
        font->fontUppercaseLineRaw = setUp.uppercaseLine;
        font->bWhiteCacheBackground = setUp.bWhiteCacheBackground;
        font->bUseFontCache = setUp.bUseFontCache;
        return font;
    }

    // Call this once all source textures are attached. The cache is created last, after composites
    // and snapping are set up, and also for a font whose bUseFontCache is false.
    void finish(FontQuad& font, const FontSetUp& setUp) {
        if (setUp.bComposite) {
            font.createCompositeChars();
        }
        if (setUp.bPixelSnap) {
            font.enablePixelSnap();
        }
        font.createFontCache();
    }

    TemporaryFolder folder;
    HeadlessRyx engine{HeadlessStartup{folder.wideFile("test.log")}};
    std::vector<std::unique_ptr<Texture>> textures;
};

// The width the font must measure for a text of code page 1252 characters, from the cells of the archive:
// each glyph's cell width and the letter spacing (none after the last character), the space the missing
// glyph's width without spacing.
int expectedWidth(const std::vector<SkinRecord>& cells, int firstSymbol, const FontSetUp& setUp,
                  const std::string& text) {
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Through unsigned char, since a plain char may be signed and would turn codes from 0x80
        // up into negative indexes.
        const int symbol = static_cast<unsigned char>(text[i]);
        if (symbol == SPACE) {
            width += setUp.missingGlyphWidth;
            continue;
        }
        // A symbol below the first one becomes a huge size_t, so at() throws instead of reading
        // outside the cells.
        width += cells.at(size_t(symbol - firstSymbol)).width;
        // With spacing -1, two cells of 9 and 4 give 9 - 1 + 4 = 12. A letter before a space still
        // gets its spacing; the space itself adds none.
        width += i + 1 < text.size() ? setUp.letterSpacing : 0;
    }
    return width;
}

int measuredWidth(FontQuad& font, const std::u16string& text) {
    int width = 0;
    int height = 0;
    font.measureRaw(width, height, false, nullptr, 0, text);
    EXPECT_EQ(height, font.fontHeightRaw);
    return width;
}

TEST_F(BuiltFontPages, EveryPagedFontLoadsAllOfItsCodePageAndMeasuresByItsCells) {
    for (const FontSetUp& setUp : PAGED_FONTS) {
        SCOPED_TRACE(setUp.folder);
        const std::vector<SkinRecord> cells = loadPages(setUp);
        // Exactly 256 cells make index and symbol the same, so the checks below can index by
        // character and pass 0 as first symbol.
        ASSERT_EQ(cells.size(), 256u);
        std::unique_ptr<FontQuad> font = makeFont(setUp);
        font->loadTextures(setUp.textureBase);
        finish(*font, setUp);

        EXPECT_EQ(glyphCount(*font), 255) << "every cell but the space";
        EXPECT_EQ(cells[SPACE].width, setUp.missingGlyphWidth) << "the space's cell shows its advance";
        int tallest = 0;
        for (const SkinRecord& cell : cells) {
            tallest = std::max(tallest, cell.height);
        }
        EXPECT_EQ(font->fontHeightRaw, tallest);
        // Cells hang from the top of the line, so the bottom of the 'A' cell marks the baseline.
        EXPECT_EQ(font->fontBaselineRaw, cells['A'].height);
        EXPECT_LT(font->fontBaselineRaw, font->fontHeightRaw) << "descenders reach below the baseline";

        for (const std::string text : {"Santa Claus", "HOUSE 10", "Wiggly jumps!", "Back"}) {
            EXPECT_EQ(measuredWidth(*font, utf8ToWide(text)), expectedWidth(cells, 0, setUp, text)) << text;
        }
        EXPECT_GT(measuredWidth(*font, u"W"), measuredWidth(*font, u"i"));
        EXPECT_GT(measuredWidth(*font, u"\u20AC"), 0) << "the euro sign";

        // Capitals and lower-case letters start on the lines the application gives the font.
        EXPECT_NEAR(firstInkRow(*font, u'H'), setUp.uppercaseLine, 1);
        EXPECT_NEAR(firstInkRow(*font, u'x'), setUp.lowercaseLine, 1);
        if (setUp.bComposite) {
            // Accented letters are their base letter with the accent drawn over it.
            EXPECT_EQ(font->getGlyph(u'\u00E9').pBaseQuad, font->getGlyph(u'e').pBaseQuad);
            EXPECT_NE(font->getGlyph(u'\u00E9').pAccentQuad, nullptr);
            // The accented i stands on the dotless i, so that the accent takes the place of the
            // dot.
            EXPECT_EQ(font->getGlyph(u'\u00ED').pBaseQuad,
                      font->getGlyph(char16_t(FontQuad::DOTLESS_I)).pBaseQuad);
            // The accent must add nothing to the advance, which stays that of the base letter.
            EXPECT_EQ(measuredWidth(*font, u"\u00E9t\u00E9"), measuredWidth(*font, u"ete"));
        }
    }
}

TEST_F(BuiltFontPages, TheTinyFontTakesItsPageAndBothSymbolTextures) {
    const ArchiveReader codePage(CODE_PAGE_ARCHIVE);
    const std::vector<SkinRecord> cells = codePage.skins(pageEntry(TINY.folder, 1)).records;
    // Only page 1 is registered below, so a second page would go untested without this check.
    ASSERT_FALSE(codePage.contains(pageEntry(TINY.folder, 2)));
    Texture* page = registerTexture(u"fontTinyTex1", pageEntry(TINY.folder, 1));
    const ArchiveReader main(MAIN_ARCHIVE);
    Texture* guiSymbols = registerTexture(u"fontTinyGUIsymbolsTex", "gfx/font/font-tiny-GUIsymbols.tga");
    Texture* editorSymbols =
        registerTexture(u"fontTinyEditorSymbolsTex", "gfx/font/font-tiny-editorsymbols.tga");

    std::unique_ptr<FontQuad> font = makeFont(TINY);
    font->fontName = u"fontTiny";
    font->addSourceTexture(page, TINY_FIRST_SYMBOL, false);
    font->addSourceTexture(guiSymbols, 0, true);
    font->addSourceTexture(editorSymbols, EDITOR_SYMBOLS_START, true);
    finish(*font, TINY);

    // '!' to the euro sign, then the edit-box cursor's symbols 0 to 2 and the editor's 0x80 to 0x82.
    ASSERT_EQ(cells.size(), 96u);
    EXPECT_EQ(guiSymbols->skins.size(), 3u);
    EXPECT_EQ(editorSymbols->skins.size(), 3u);
    // The page has no cell for the space, and the sum holds only if no symbol texture takes a code
    // already used by another.
    EXPECT_EQ(glyphCount(*font), 96 + 3 + 3);
    // The last of 96 cells is symbol 33 + 95 = 128, or 0x80, which code page 1252 gives to the
    // euro sign. The font files it under U+20AC, leaving code 0x80 to the editor's symbols.
    EXPECT_EQ(font->getGlyph(u'\u20AC').pBaseQuad, page->skins.back());
    EXPECT_EQ(font->getGlyph(u'\x01').pBaseQuad, guiSymbols->skins[1]);
    EXPECT_EQ(font->getGlyph(u'\x81').pBaseQuad, editorSymbols->skins[1]);

    for (const std::string text : {"Trigger 12", "x: -40.5 y: 7"}) {
        EXPECT_EQ(measuredWidth(*font, utf8ToWide(text)), expectedWidth(cells, TINY_FIRST_SYMBOL, TINY, text))
            << text;
    }
    // A single character carries no letter spacing, so its measured width is exactly that of its
    // cell.
    EXPECT_EQ(measuredWidth(*font, u"\x01"), int(guiSymbols->skins[1]->width));
    EXPECT_GT(guiSymbols->skins[1]->width, 0.0f);
    EXPECT_EQ(font->fontBaselineRaw, cells['A' - TINY_FIRST_SYMBOL].height);
}

} // namespace
