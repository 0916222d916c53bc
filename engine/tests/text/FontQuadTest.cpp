/*
 * Tests glyph fonts built from page textures, without drawing: cells become characters through a
 * code page or a loaded table, and composites, measuring, layout, ellipsis and cache rows build on
 * those glyphs. The usual path is to choose a language, add pages, build composites, create the
 * cache and then measure or ask for rows. The order matters, because adding a page reads the
 * language and creating the cache reads metrics from the glyphs. The fixture owns the page
 * textures, while glyphs merely point at their skins. Expected failures are captured as text and
 * matched against the failing statement or message.
 */
#include "text/FontQuad.h"
#include "core/HeadlessRyx.h"
#include "image/MemoryImageFile.h"
#include "io/FileManager.h"
#include "io/LittleEndian.h"
#include "io/MemoryFile.h"
#include "io/ResourceManager.h"
#include "render/Quad.h"
#include "render/Renderable.h"
#include "render/Texture.h"
#include "support/FatalErrorCapture.h"
#include "support/SyntheticFont.h"
#include "support/TestSupport.h"
#include "text/CodePageTables.h"
#include "text/CodePointTable.h"
#include "text/FontCache.h"
#include "text/FontCacheEntry.h"
#include "text/TextFlags.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int PAGE_HEIGHT = 12;
constexpr char16_t ACUTE = 180;

// Returns the captured error as UTF-8, or "<no fatal error>" when the action runs to its end.
std::string fatalOf(const std::function<void()>& action) {
    return wideToUtf8(fatalTextOf(action));
}

class FontQuadTest : public ::testing::Test {
  protected:
    // These are defaults; a test that needs another language calls useLanguage again before it
    // adds pages.
    void SetUp() override {
        engine->hq2x = 1;
        useLanguage(*engine, u"1252", u"Yes");
    }

    // A texture registered as a resource under the name; kept until the test ends.
    Texture* registerPage(const std::u16string& name, std::unique_ptr<Texture> page) {
        // The manager gets the bare address before the move. Neither moving the pointer nor
        // growing the vector changes where the texture lies, so the registration holds.
        engine->pResourceManager->addResource(page.get(), name);
        pages.push_back(std::move(page));
        return pages.back().get();
    }

    // For pages that need no resource name. Glyphs point into the page's skins, so it has to
    // outlive every use of the font.
    Texture* keepPage(std::unique_ptr<Texture> page) {
        pages.push_back(std::move(page));
        return pages.back().get();
    }

    // A font on one whole 8-bit page with the given widths.
    std::unique_ptr<FontQuad> pageFont(const std::vector<int>& widths, const std::vector<int>& heights = {}) {
        auto font = std::make_unique<FontQuad>();
        // Set before the page is added, because the glyphs take their spacing at that moment.
        font->letterSpacing = 1;
        font->fontLowercaseLineRaw = 5;
        font->fontUppercaseLineRaw = 2;
        font->addSourceTexture(keepPage(makeGlyphPage(widths, PAGE_HEIGHT, heights)), 0, false);
        return font;
    }

    TemporaryFolder folder;
    HeadlessRyx engine{HeadlessStartup{folder.wideFile("test.log")}};
    // Declared after the engine, so the textures are released while the engine still exists; a
    // test's local fonts are gone by then.
    std::vector<std::unique_ptr<Texture>> pages;
};

} // namespace

TEST(CodePageTables, SampledBytesMapAsWindowsConvertsThem) {
    struct Case {
        const char16_t* codePage;
        int byte;
        uint32_t codePoint;
    };
    // An undefined byte may keep its value, as 0x81 does in 1252 and 0x98 in 1251, or go to a
    // private-use code, as 0xAA does in 1253 with 0xF8F9.
    const Case cases[] = {
        {u"1252", 0x80, 0x20AC}, {u"1252", 0x9F, 0x0178}, {u"1252", 0x81, 0x81},   {u"1252", 0xE9, 0xE9},
        {u"1250", 0xB9, 0x0105}, {u"1250", 0x8C, 0x015A}, {u"1250", 0x81, 0x81},   {u"1251", 0xC0, 0x0410},
        {u"1251", 0x98, 0x98},   {u"1253", 0xAA, 0xF8F9}, {u"1253", 0xD2, 0xF8FA}, {u"1253", 0xFF, 0xF8FB},
        {u"1253", 0xC1, 0x0391}, {u"1255", 0xCA, 0x05BA}, {u"1255", 0xD9, 0xF88D}, {u"1255", 0xDF, 0xF893},
        {u"1255", 0xFB, 0xF894}, {u"1255", 0xFC, 0xF895}, {u"1255", 0xFF, 0xF896}, {u"1255", 0xE0, 0x05D0},
    };
    for (const Case& c : cases) {
        const auto* table = CodePageTables::find(c.codePage);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ((*table)[size_t(c.byte)], c.codePoint) << wideToUtf8(c.codePage) << " byte " << c.byte;
    }
    for (const char16_t* codePage : {u"1250", u"1251", u"1252", u"1253", u"1255"}) {
        const auto* table = CodePageTables::find(codePage);
        for (uint32_t byte = 0; byte < 128; ++byte) {
            ASSERT_EQ((*table)[byte], byte) << wideToUtf8(codePage);
        }
    }
    // An unknown name gives null and no fallback table. For a name such as Korean the table comes
    // from a resource instead.
    EXPECT_EQ(CodePageTables::find(u"1254"), nullptr);
    EXPECT_EQ(CodePageTables::find(u"Korean"), nullptr);
}

TEST(CodePointTable, AFileIsReadWhenItsCountFitsItsLength) {
    TemporaryFolder folder;
    HeadlessRyx engine{HeadlessStartup{folder.wideFile("test.log")}};
    // Eight header bytes, with the entry count at offset 4, are followed by four bytes per entry:
    // 20 bytes have room for (20 - 8) / 4 = 3.
    std::vector<uint8_t> bytes(8 + 3 * 4);
    writeLittleEndian32(bytes.data() + 4, 3);
    writeLittleEndian32(bytes.data() + 8, 0xAC00);
    writeLittleEndian32(bytes.data() + 12, 0x1AC01);
    writeLittleEndian32(bytes.data() + 16, 65);
    const CodePointTable table = CodePointTable::fromFile(bytes.data(), bytes.size(), u"Korean.codepointLUT");
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0], u'\xAC00');
    EXPECT_EQ(table[1], u'\xAC01') << "only the low 16 bits count";
    EXPECT_EQ(table[2], u'A');

    writeLittleEndian32(bytes.data() + 4, 4);
    EXPECT_EQ(fatalOf([&] {
                  CodePointTable::fromFile(bytes.data(), bytes.size(), u"Korean.codepointLUT");
              }).find("Error: Code point table 'Korean.codepointLUT' holds 4 entries but has room for 3."),
              0u);
    // Seven bytes cannot even hold the header, so the length has to be checked before the count is
    // read.
    EXPECT_NE(
        fatalOf([&] { CodePointTable::fromFile(bytes.data(), 7, u"x"); }).find("is too short (7 bytes)"),
        std::string::npos);
    // In 32 bits, 8 + 4 * 0xFFFFFFFF wraps round to 4 and would seem to fit into 20 bytes. The
    // count must be refused all the same.
    writeLittleEndian32(bytes.data() + 4, 0xFFFFFFFFu);
    EXPECT_NE(
        fatalOf([&] { CodePointTable::fromFile(bytes.data(), bytes.size(), u"x"); }).find("holds 4294967295"),
        std::string::npos);
}

TEST_F(FontQuadTest, CellsFollowTheCodePageAndTheSpaceSymbolIsSkipped) {
    FontQuad font;
    font.letterSpacing = -1;
    Texture* page = keepPage(makeGlyphPage({5, 6, 7, 8, 9}, PAGE_HEIGHT, {10, 11, 12, 9, 8}));
    // Five cells from 0x7E on take the symbols 0x7E to 0x82, which leaves 0x83 as the next one.
    font.addSourceTexture(page, 0x7E, false);
    EXPECT_EQ(font.nextSymbolToLoad, 0x83);
    EXPECT_EQ(font.getGlyph(u'~').pBaseQuad, page->skins[0]);
    EXPECT_EQ(font.getGlyph(u'\x7F').pBaseQuad, page->skins[1]);
    EXPECT_EQ(font.getGlyph(u'\x20AC').pBaseQuad, page->skins[2]) << "symbol 0x80 of 1252";
    EXPECT_EQ(font.getGlyph(u'\x81').pBaseQuad, page->skins[3]) << "an undefined byte keeps its value";
    EXPECT_EQ(font.getGlyph(u'\x201A').pBaseQuad, page->skins[4]);
    // 0x80 is a byte of the code page, not the character: its cell went to the euro sign, so the
    // code 0x80 has no glyph.
    EXPECT_EQ(font.getGlyph(u'\x80').pBaseQuad, nullptr);
    EXPECT_EQ(font.getGlyph(u'\x201A').spacing, -1);
    // The line height matches the tallest cell, the third, and not the first or the last.
    EXPECT_EQ(font.fontHeightRaw, 12);
    // Anchored at the upper-left corner.
    const Quad& quad = *font.getGlyph(u'~').pBaseQuad;
    // Seen from the middle of the 5 by 10 cell with y pointing up, that corner is (-5 / 2, 10 /
    // 2).
    EXPECT_FLOAT_EQ(quad.anchor.x, -2.5f);
    EXPECT_FLOAT_EQ(quad.anchor.y, 5.0f);

    // Symbol 32's cell is consumed; the space keeps no glyph and advances by missingGlyphWidth.
    FontQuad spaced;
    Texture* around = keepPage(makeGlyphPage({3, 4, 5}, PAGE_HEIGHT));
    spaced.addSourceTexture(around, 31, false);
    EXPECT_EQ(spaced.getGlyph(u'\x1F').pBaseQuad, around->skins[0]);
    EXPECT_EQ(spaced.getGlyph(u' ').pBaseQuad, nullptr);
    EXPECT_EQ(spaced.getGlyph(u'!').pBaseQuad, around->skins[2]);
    int w = 0;
    int h = 0;
    // The skipped cell is 4 wide, so a result of 3 can only come from missingGlyphWidth.
    spaced.missingGlyphWidth = 3;
    spaced.measureRaw(w, h, false, nullptr, 0, u" ");
    EXPECT_EQ(w, 3);
}

TEST_F(FontQuadTest, SymbolTexturesUseTheIdentityTableFromTheirStartSymbol) {
    FontQuad font;
    Texture* gui = keepPage(makeGlyphPage({4, 4, 4}, 8));
    Texture* editor = keepPage(makeGlyphPage({5, 5}, 8));
    font.addSourceTexture(gui, 0, true);
    // The start symbol jumps ahead from 3 to 128 and leaves the codes between without glyphs.
    // Under 1252 the first cell here would have become 0x20AC, which the last check finds empty.
    font.addSourceTexture(editor, 128, true);
    EXPECT_EQ(font.getGlyph(0).pBaseQuad, gui->skins[0]);
    EXPECT_EQ(font.getGlyph(2).pBaseQuad, gui->skins[2]);
    EXPECT_EQ(font.getGlyph(128).pBaseQuad, editor->skins[0]);
    EXPECT_EQ(font.getGlyph(129).pBaseQuad, editor->skins[1]) << "not 0x201A, as 1252 would say";
    EXPECT_EQ(font.getGlyph(0x20AC).pBaseQuad, nullptr);
}

TEST_F(FontQuadTest, BrokenPagesAreFatal) {
    struct Case {
        const char* what;
        std::function<void(FontQuad&)> action;
        std::string statement;
    };
    // Three cells from 254 would end at 257, past a table of 256 entries. In the second case 65
    // means 'A' both in 1252 and in the identity table, so the second page meets a glyph that is
    // already taken.
    const std::vector<Case> cases = {
        {"more cells than the table",
         [&](FontQuad& font) {
             font.addSourceTexture(keepPage(makeGlyphPage({4, 4, 4}, 8)), 254, false);
         },
         "nextSymbolToLoad + _pTexture->skins.size() <= codepage2unicodeEntries"},
        {"two cells for one code point",
         [&](FontQuad& font) {
             font.addSourceTexture(keepPage(makeGlyphPage({4}, 8)), 65, false);
             font.addSourceTexture(keepPage(makeGlyphPage({4}, 8)), 65, true);
         },
         "sym->pBaseQuad == NULL"},
    };
    // A new font for each case keeps glyphs of one failed attempt out of the next.
    for (const Case& c : cases) {
        FontQuad font;
        const std::string text = fatalOf([&] { c.action(font); });
        EXPECT_NE(text.find("Statement: " + c.statement + "\n"), std::string::npos) << c.what << ": " << text;
        EXPECT_NE(text.find("Function: FontQuad::addSourceTexture"), std::string::npos) << text;
    }
    // Nothing is assigned before the count is checked.
    FontQuad font;
    fatalOf([&] { font.addSourceTexture(keepPage(makeGlyphPage({4, 4, 4}, 8)), 254, false); });
    // Symbol 0xFE would have fitted by itself and maps to its own value in 1252. It must still be
    // empty, because a page with too many cells is refused as a whole.
    EXPECT_EQ(font.getGlyph(0xFE).pBaseQuad, nullptr);

    useLanguage(*engine, u"1254", u"No");
    // Comparing the position with 0 requires the message to open the text, not just to occur in
    // it.
    EXPECT_EQ(fatalOf([&] {
                  font.addSourceTexture(keepPage(makeGlyphPage({4}, 8)), 0, false);
              }).find("Error: No LUT for codepage '1254'."),
              0u);
}

TEST_F(FontQuadTest, LoadTexturesAddsNumberedPagesThenExtraPagesThroughTheLoadedTable) {
    useLanguage(*engine, u"Korean", u"No");
    const uint32_t entries = 300;
    std::vector<uint8_t> bytes(8 + 4 * entries);
    writeLittleEndian32(bytes.data() + 4, entries);
    // Symbols from 128 on map to 0xAC00 plus the symbol, so symbol 199 becomes 0xACC7 and each
    // expected glyph can be traced back to its page and cell.
    for (uint32_t s = 0; s < entries; ++s) {
        writeLittleEndian32(bytes.data() + 8 + 4 * s, s < 128 ? s : 0xAC00 + s);
    }
    MemoryFile lut(0, u"");
    lut.data->append(bytes.data(), int32_t(bytes.size()));
    // The table is looked up under the code page's name followed by .codepointLUT.
    engine->pResourceManager->addResource(&lut, u"Korean.codepointLUT");

    // The numbered pages fill symbols 0 to 199 and 200 to 255; extra pages carry on at 256.
    Texture* first = registerPage(u"fontTestTex1", makeGlyphPage(std::vector<int>(200, 4), PAGE_HEIGHT));
    Texture* second = registerPage(u"fontTestTex2", makeGlyphPage(std::vector<int>(56, 5), 10));
    Texture* extra = registerPage(u"fontTestTexExtra1", makeGlyphPage({6, 7}, PAGE_HEIGHT));
    // There is no Extra2, so loading ends after Extra1 and this cell is not taken: 256 + 2 = 258.
    registerPage(u"fontTestTexExtra3", makeGlyphPage({6}, PAGE_HEIGHT));
    FontQuad font;
    font.loadTextures(u"fontTestTex");
    EXPECT_EQ(font.fontName, u"fontTestTex");
    EXPECT_EQ(font.getGlyph(u'A').pBaseQuad, first->skins[65]);
    EXPECT_EQ(font.getGlyph(char16_t(0xAC00 + 199)).pBaseQuad, first->skins[199]);
    EXPECT_EQ(font.getGlyph(char16_t(0xAC00 + 200)).pBaseQuad, second->skins[0]);
    EXPECT_EQ(font.getGlyph(char16_t(0xAC00 + 256)).pBaseQuad, extra->skins[0]);
    EXPECT_EQ(font.getGlyph(char16_t(0xAC00 + 257)).pBaseQuad, extra->skins[1]);
    EXPECT_EQ(font.nextSymbolToLoad, 258) << "the series stops at the first missing number";
    // The second page, only 10 high, does not lower the line.
    EXPECT_EQ(font.fontHeightRaw, PAGE_HEIGHT);

    // An extra glyph taller than the line stops the program.
    FontQuad tall;
    // The first page fixes the line at 8. The next one starts at 256 and so counts as extra: its
    // cell of 9 may not raise the line any more.
    tall.addSourceTexture(keepPage(makeGlyphPage({4}, 8)), 65, false);
    const std::string text =
        fatalOf([&] { tall.addSourceTexture(keepPage(makeGlyphPage({4}, 9)), 256, false); });
    EXPECT_NE(text.find("Statement: sym->pBaseQuad->height <= fontHeightRaw\n"), std::string::npos) << text;

    // Both directions of the registry are emptied so that the lookup fails. The new font has to
    // look the table up itself; the one loaded for the earlier fonts does not help it.
    engine->pResourceManager->resourceByName.clear();
    engine->pResourceManager->nameByResource.clear();
    FontQuad missing;
    EXPECT_EQ(fatalOf([&] {
                  missing.addSourceTexture(keepPage(makeGlyphPage({4}, 8)), 0, false);
              }).find("Error: Could not find resource 'Korean.codepointLUT'."),
              0u);
}

TEST_F(FontQuadTest, CompositeLettersCentreTheirAccentAboveOrBelowTheBase) {
    // 'A' 7 wide, 'a' 6, the dotless i 2, the acute accent 3 wide and 5 high, the cedilla 2 wide.
    std::vector<int> heights(256, PAGE_HEIGHT);
    heights[0xB4] = 5;
    auto font = pageFont(pageWidths({{0x41, 7}, {0x61, 6}, {0x7F, 2}, {0xB4, 3}, {0xB8, 2}}), heights);
    font->createCompositeChars();
    struct Case {
        char16_t code;
        char16_t base;
        char16_t accent;
        int32_t x;
        int32_t y;
    };
    // The x offset is half of base width plus spacing less accent width, truncated: 'a' gives (6 +
    // 1 - 3) / 2 = 2, 'C' with the cedilla (5 + 1 - 2) / 2 = 2 and the dotless i (2 + 1 - 3) / 2 =
    // 0.
    const Case cases[] = {
        {193, u'A', ACUTE, 2, 5 - 2 + 1}, // (7 + 1 - 3) / 2 truncated; capital line 2
        {225, u'a', ACUTE, 2, 5 - 5 + 1}, // lower-case line 5
        {199, u'C', 184, 2, 0},           // 'C' is 5 wide; the cedilla cell starts at the letter's top
        {237, 127, ACUTE, 0, 1},          // the dotless i counts as lower case
        {376, u'Y', 168, 0, 0},           // Ÿ comes first; only its parts are checked
    };
    for (const Case& c : cases) {
        const FontGlyph& g = font->getGlyph(c.code);
        EXPECT_EQ(g.pBaseQuad, font->getGlyph(c.base).pBaseQuad) << int(c.code);
        EXPECT_EQ(g.pAccentQuad, font->getGlyph(c.accent).pBaseQuad) << int(c.code);
        EXPECT_EQ(g.spacing, 1);
        if (c.code != 376) {
            EXPECT_EQ(g.accentOffsetX, c.x) << int(c.code);
            EXPECT_EQ(g.accentOffsetY, c.y) << int(c.code);
        }
    }
    // The whole Western set: 54 letters, each with base and accent.
    int built = 0;
    // Of these 64 codes 53 are composites; 376 lies outside the range and is added to make 54.
    for (char16_t c = 192; c <= 255; ++c) {
        built += font->getGlyph(c).pAccentQuad != nullptr;
    }
    EXPECT_EQ(built + (font->getGlyph(376).pAccentQuad != nullptr), 54);
    EXPECT_EQ(font->getGlyph(u'\xD7').pAccentQuad, nullptr) << "the multiplication sign is no letter";
    // A negative offset of -999 asks for the computed one; any other value stands.
    font->setCompositeChar(0x1E00, u'a', ACUTE, -3);
    EXPECT_EQ(font->getGlyph(0x1E00).accentOffsetY, -3);
}

TEST_F(FontQuadTest, CompositeSetsFollowTheLanguage) {
    struct Case {
        const char16_t* codePage;
        const char16_t* composite;
        char16_t sample;
        bool bBuilt;
    };
    // The code page selects the set and the second setting switches it on. 0xC1 therefore stays
    // unbuilt in 1250, whose set lacks it, in 1252 with the switch off, and in 1251 even with it
    // on.
    const Case cases[] = {
        {u"1250", u"Yes", 0x104, true}, // Ą with the ogonek, y 0
        {u"1250", u"Yes", 0x17C, true}, // ż with the dot above
        {u"1250", u"Yes", 0xC1, false}, // Á is not Polish
        {u"1252", u"No", 0xC1, false},  {u"1251", u"Yes", 0xC1, false},
    };
    for (const Case& c : cases) {
        // Comes before the font is built, since both adding the page and creating the composites
        // depend on the language.
        useLanguage(*engine, c.codePage, c.composite);
        auto font = pageFont(pageWidths());
        font->createCompositeChars();
        EXPECT_EQ(font->getGlyph(c.sample).pAccentQuad != nullptr, c.bBuilt)
            << wideToUtf8(c.codePage) << " " << int(c.sample);
    }
    useLanguage(*engine, u"1250", u"Yes");
    auto font = pageFont(pageWidths());
    font->createCompositeChars();
    // With a 12 pixel accent and the capital line at 2 the computed offset would be 12 - 2 + 1 =
    // 11. The ogonek hangs below its letter, so the set gives it a fixed 0.
    EXPECT_EQ(font->getGlyph(0x104).accentOffsetY, 0);
    EXPECT_EQ(font->getGlyph(0x104).pAccentQuad, font->getGlyph(731).pBaseQuad);
}

TEST_F(FontQuadTest, ACompositeWhoseBaseLetterHasNoGlyphIsSkippedAndLoggedOnce) {
    FontQuad font;
    font.fontName = u"fontSparse";
    // Only the accents exist: the grave accent and the symbols 0x80 to 0xBF.
    font.addSourceTexture(keepPage(makeGlyphPage({3}, 6)), 0x60, false);
    // This range includes the acute accent at 0xB4, so for 0xC1 the base letter is the only part
    // lacking.
    font.addSourceTexture(keepPage(makeGlyphPage(std::vector<int>(64, 3), 6)), 0x80, false);
    font.createCompositeChars();
    EXPECT_EQ(font.getGlyph(0xC1).pBaseQuad, nullptr);
    // The accent is left out too. A letter with only one half would no longer count as missing,
    // and the measurement below expects missingGlyphWidth.
    EXPECT_EQ(font.getGlyph(0xC1).pAccentQuad, nullptr);
    int w = 0;
    int h = 0;
    font.measureRaw(w, h, false, nullptr, 0, u"\xC1");
    EXPECT_EQ(w, font.missingGlyphWidth);
    const std::string log = readWholeFile(folder.file("test.log"));
    const std::string line = "Font 'fontSparse' has no glyph for the base letter";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    // The first and last occurrence coincide, so the line stands in the log once although many
    // composites lack their base.
    EXPECT_EQ(log.find(line), log.rfind(line));

    // A missing accent stays fatal.
    FontQuad noAccents;
    // The base 'A' exists here, which leaves the accent as the only possible cause of the failure.
    noAccents.addSourceTexture(keepPage(makeGlyphPage({4}, 6)), 65, false);
    const std::string text = fatalOf([&] { noAccents.setCompositeChar(0xC1, u'A', ACUTE, -999); });
    EXPECT_NE(text.find("Statement: sym->pAccentQuad != NULL\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Function: FontQuad::setCompositeChar"), std::string::npos) << text;
}

TEST_F(FontQuadTest, CreateFontCacheTakesTheBaselineFromALetterAndScalesTheMetrics) {
    std::vector<int> heights(256, PAGE_HEIGHT);
    // Three different heights tell the candidates apart: a baseline of 9 can only come from 'A',
    // not from 'a' or '0'.
    heights[u'A'] = 9;
    heights[u'a'] = 7;
    heights[u'0'] = 8;
    auto font = pageFont(pageWidths(), heights);
    font->fontName = u"fontTest";
    font->bWhiteCacheBackground = true;
    font->createFontCache();
    EXPECT_EQ(font->fontBaselineRaw, 9);
    ASSERT_NE(font->pFontCache, nullptr);
    EXPECT_EQ(font->pFontCache->lineHeight, 13);
    EXPECT_EQ(font->pFontCache->cacheName, u"fontTest12px");
    EXPECT_TRUE(font->pFontCache->bWhiteCacheBackground);
    // At scale 1 the layout metrics equal the raw ones.
    EXPECT_EQ(font->fontHeight, 12);
    EXPECT_EQ(font->fontBaseline, 9);
    EXPECT_EQ(font->fontLowercaseLine, 5);

    // Without 'A', 'a' and '0' the baseline stays as it was.
    FontQuad bare;
    bare.fontBaselineRaw = 3;
    bare.addSourceTexture(keepPage(makeGlyphPage({4}, 6)), u'B', false);
    // Set before createFontCache, which reads the scale for the line height: 2 * 6 + 1 = 13.
    engine->hq2x = 2;
    bare.createFontCache();
    EXPECT_EQ(bare.fontBaselineRaw, 3);
    EXPECT_EQ(bare.pFontCache->lineHeight, 2 * 6 + 1);
}

TEST_F(FontQuadTest, PixelSnapOnlyOnTheSmallScreenDeviceClass) {
    FontQuad font;
    // The class that refuses comes first; after the other one the flag would already be on and the
    // check would prove nothing.
    engine->deviceClass = 1;
    font.enablePixelSnap();
    EXPECT_FALSE(font.bPixelSnap);
    engine->deviceClass = 0;
    font.enablePixelSnap();
    EXPECT_TRUE(font.bPixelSnap);
}

TEST_F(FontQuadTest, MeasuringAddsAdvancesAndStopsAtTheMaximum) {
    // 'a', 'b', 'c' are 3 wide with spacing 1: advances of 4.
    auto font = pageFont(pageWidths({{'a', 3}, {'b', 3}, {'c', 3}, {'n', 5}}));
    font->missingGlyphWidth = 6;
    int w = 0;
    int h = 0;
    // Goes in as the greatest width and comes back as the number of characters that fit. Two
    // advances make 8, and a third would reach 12, past 10.
    int maximum = 10;
    font->measureRaw(w, h, true, &maximum, 0, u"abc");
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, PAGE_HEIGHT);
    EXPECT_EQ(maximum, 2);

    // bLastSpacing says whether the spacing after the final glyph counts: "abc" is 12 wide with it
    // and 11 without.
    struct Case {
        std::u16string text;
        bool bLastSpacing;
        int width;
    };
    const Case cases[] = {
        {u"", false, 0},
        {u"abc", false, 11},
        {u"abc", true, 12},
        {u"a\x4E00", false, 4 + 6}, // a character without glyph has no spacing
        {u"\x4E00\x4E00", true, 12},
    };
    for (const Case& c : cases) {
        // Wide enough for the longest case, so the count that comes back must be the whole text.
        // The empty text still reports a full line height.
        int fits = 99;
        font->measureRaw(w, h, c.bLastSpacing, &fits, 0, c.text);
        EXPECT_EQ(w, c.width) << wideToUtf8(c.text);
        EXPECT_EQ(h, PAGE_HEIGHT);
        EXPECT_EQ(fits, int(c.text.size()));
    }

    // A negative spacing makes a text narrower than its glyphs.
    font->getGlyph(u'n').spacing = -2;
    font->measureRaw(w, h, true, nullptr, 0, u"nnn");
    EXPECT_EQ(w, 9);

    // World units: the maximum is converted to raw pixels first.
    font->scale = V3(2, 3, 1);
    float fw = 0;
    float fh = 0;
    // At a horizontal scale of 2 the 17 units are 8 raw pixels, room for two advances of 4. A text
    // cut short keeps the spacing after its last fitting character, so the width is 8 * 2 = 16
    // even with the flag false.
    maximum = 17;
    font->measure(fw, fh, false, &maximum, 0, u"abc");
    EXPECT_EQ(maximum, 2);
    EXPECT_FLOAT_EQ(fw, 16);
    EXPECT_FLOAT_EQ(fh, 36);
}

TEST_F(FontQuadTest, MarkedUpTextMeasuresWithoutItsCodes) {
    auto font = pageFont(pageWidths({{'a', 3}, {'b', 5}}));
    int w = 0;
    int h = 0;
    // The mark \x1e and the braces with the colour add no width. What remains is 'a' with 3 + 1
    // and 'b' with 5 + 1, the last spacing included.
    font->measureMarkedUpRaw(w, h, u"a\x1e{FF0000}b");
    EXPECT_EQ(w, 4 + 6);
    EXPECT_EQ(h, PAGE_HEIGHT);
    // Unlike measureRaw, this one gives an empty text no height.
    font->measureMarkedUpRaw(w, h, u"");
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    font->measureMarkedUpRaw(w, h, u"\x1e{00FF");
    EXPECT_EQ(w, 0) << "a code cut short at the end";
    EXPECT_EQ(h, PAGE_HEIGHT);
    font->scale = V3(2, 2, 1);
    float fw = 0;
    float fh = 0;
    // The scale of 2 is not applied here: the result is 4 + 6 = 10, not 20.
    font->measureMarkedUp(fw, fh, u"ab");
    EXPECT_FLOAT_EQ(fw, 10) << "still raw";
}

TEST_F(FontQuadTest, LayoutFlagsPlaceTheOriginInTableOrder) {
    auto font = pageFont(pageWidths());
    // The metrics are overwritten with three different values so that each vertical flag reveals
    // which of them it uses.
    font->fontHeightRaw = 20;
    font->fontBaselineRaw = 15;
    font->fontUppercaseLineRaw = 4;
    const Renderable item;
    struct Case {
        int flags;
        float x;
        float y;
    };
    // Flags add up instead of excluding one another. 0x4 gives -(101 / 2) = -50 and 0x8 gives
    // -101, together -151; 0x20 adds the height of 20 and 0x80 the baseline of 15, together 35.
    // 0x10 takes half the height, and 0x40 the middle between baseline and capital line, (15 + 4)
    // / 2 = 9 truncated. The last three flags move nothing.
    const Case cases[] = {
        {0x4 | 0x20, -50, 20}, {0x8, -101, 0},       {0x4 | 0x8, -151, 0},      {0x10, 0, 10},
        {0x40, 0, 9},          {0x20 | 0x80, 0, 35}, {0x1 | 0x2 | 0x100, 0, 0},
    };
    for (const Case& c : cases) {
        const V3 origin = font->textOrigin(&item, c.flags, 101);
        EXPECT_FLOAT_EQ(origin.x, c.x) << c.flags;
        EXPECT_FLOAT_EQ(origin.y, c.y) << c.flags;
    }
    font->scale = V3(0.5f, 2.0f, 1.0f);
    // The offset is truncated in raw pixels and scaled afterwards: -50 * 0.5 = -25, where scaling
    // first would give -25.25.
    const V3 scaled = font->textOrigin(&item, 0x4 | 0x20, 101);
    EXPECT_FLOAT_EQ(scaled.x, -25);
    EXPECT_FLOAT_EQ(scaled.y, 40);
}

TEST_F(FontQuadTest, OnlyTextsOfFourCharactersOrMoreUseTheCache) {
    auto font = pageFont(pageWidths());
    EXPECT_FALSE(font->usesCache(0, 4)) << "no cache before createFontCache";
    font->createFontCache();
    EXPECT_FALSE(font->usesCache(0, 3));
    EXPECT_TRUE(font->usesCache(0, 4));
    // The flag keeps a single call out of the cache, whereas bUseFontCache below shuts it for the
    // whole font at any length.
    EXPECT_FALSE(font->usesCache(TextFlags::NO_FONT_CACHE, 4));
    font->bUseFontCache = false;
    EXPECT_FALSE(font->usesCache(0, 40));
}

TEST_F(FontQuadTest, EllipsisKeepsTheCharactersThatFitBeforeIt) {
    // Letters 3 wide, '.' 1 wide, spacing 1: "..." measures 5, "abcd" 15.
    auto font = pageFont(pageWidths({{'a', 3}, {'b', 3}, {'c', 3}, {'d', 3}, {'.', 1}}));
    struct Case {
        int maxWidth;
        std::u16string shown;
    };
    // A text that fits, here from 15 on, is left alone. Otherwise maxWidth less 5 is filled with
    // advances of 4: 14 leaves 9 for two letters, 12 leaves 7 for one and 8 leaves 3 for none. The
    // dots remain even where they do not fit, down to negative widths.
    const Case cases[] = {
        {15, u"abcd"}, {100, u"abcd"}, {14, u"ab..."}, {13, u"ab..."}, {12, u"a..."},
        {9, u"a..."},  {8, u"..."},    {5, u"..."},    {4, u"..."},    {-3, u"..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font->fitWithEllipsis(c.maxWidth, u"abcd"), c.shown) << c.maxWidth;
    }
}

TEST_F(FontQuadTest, PagesReadFromTgaFilesWithSkinInformationLoadAndFillTheCache) {
    // The page has to be read from the plain files that this test writes into its folder.
    engine->pFileManager->bUseWad = false;
    // Cells for symbols 64 to 67 ('@', 'A', 'B', 'C'): 3, 4, 5 and 6 pixels wide, 10 high.
    const int widths[] = {3, 4, 5, 6};
    MemoryImageFile image(32, 10);
    std::string ini;
    int left = 0;
    for (int k = 0; k < 4; ++k) {
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < widths[k]; ++x) {
                // A checkerboard whose weaker squares differ from cell to cell, 0x80FFFFFF less k.
                // A copy shifted by one pixel or taken from the wrong cell therefore does not
                // match.
                image.pixel(left + x, y) = (x + y) % 2 ? 0xFFFFFFFFu : 0x80FFFFFFu - uint32_t(k);
            }
        }
        // Each section gives one cell; its left edge is the sum of the widths before it, so the
        // cells start at 0, 3, 7 and 12.
        ini += "[Skin " + std::to_string(k) + "]\nleft=" + std::to_string(left) +
               "\ntop=0\nwidth=" + std::to_string(widths[k]) + "\nheight=10\n";
        left += widths[k];
    }
    image.saveTGA(folder.wideFile("font-test-1.tga"));
    // The cell information lies beside the image under the image's full name plus .ini. Both files
    // must exist before the texture is constructed.
    writeWholeFile(folder.file("font-test-1.tga.ini"), ini);
    Texture* page =
        registerPage(u"fontDiskTex1", std::make_unique<Texture>(14, folder.wideFile("font-test-1.tga")));
    ASSERT_EQ(page->skins.size(), 4u);

    FontQuad font;
    font.letterSpacing = 1;
    // The page's cells start at symbol 0 for loadTextures; here the file's first cell is symbol 64.
    font.addSourceTexture(page, 64, false);
    font.fontName = u"fontDiskTex";
    font.createFontCache();
    EXPECT_EQ(font.fontHeightRaw, 10);
    EXPECT_EQ(font.fontBaselineRaw, 10);
    int w = 0;
    int h = 0;
    font.measureRaw(w, h, false, nullptr, 0, u"ABC@");
    // 'A', 'B' and 'C' count with their spacing, '@' at the end without it.
    EXPECT_EQ(w, 5 + 6 + 7 + 3);

    // The cache row holds the glyphs' pixels side by side, each advanced by its width and spacing.
    const FontCacheEntry* row = font.getCacheEntry(u"ABC@");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text, u"ABC@");
    EXPECT_EQ(row->pNext, nullptr);
    // The row begins after one margin column, is 10 high and ends at 24. The final 4 is '@' with
    // its spacing, which the measurement above left out.
    EXPECT_EQ(row->pQuad->sourceRect, (PixelRect{1, 0, 10, 1 + 5 + 6 + 7 + 4}));
    const MemoryImageFile& cached = *row->pQuad->pTexture->pSavedSourceData;
    const MemoryImageFile& glyphs = *page->pSavedSourceData;
    // Left edges of the cells in the order of the text, 'A', 'B', 'C', '@'; the index (k + 1) % 4
    // below turns the widths the same way.
    const int sources[] = {3, 7, 12, 0};
    int x = 1;
    for (int k = 0; k < 4; ++k) {
        const int width = widths[(k + 1) % 4];
        for (int y = 0; y < 10; ++y) {
            for (int i = 0; i < width; ++i) {
                ASSERT_EQ(cached.pixel(x + i, y), glyphs.pixel(sources[k] + i, y))
                    << k << " " << i << "," << y;
            }
        }
        x += width + 1;
    }
    // x has reached 24, so this is column 23, the spacing after '@'. Its alpha is zero as well as
    // its colour.
    EXPECT_EQ(cached.pixel(x - 1, 0), 0u) << "the spacing column keeps the black background";
    EXPECT_EQ(font.getCacheEntry(u"ABC@"), row);
}

TEST_F(FontQuadTest, ALongTextTakesChainedCacheRows) {
    auto font = pageFont(std::vector<int>(256, 9));
    font->createFontCache();
    // 30 characters of 10 raw pixels: 25 fit in a row of 254 pixels, the rest in a second.
    const std::u16string text(30, u'x');
    const FontCacheEntry* row = font->getCacheEntry(text);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->pNext, nullptr);
    EXPECT_EQ(row->pQuad->sourceRect.width(), 250);
    EXPECT_EQ(row->pNext->pQuad->sourceRect.width(), 50);
    // The continuation is not a primary line: a lookup by text returns the first row, and the rest
    // is reached through pNext.
    EXPECT_FALSE(row->pNext->bPrimaryLine);
    EXPECT_EQ(row->pNext->pNext, nullptr);
    EXPECT_EQ(font->pFontCache->findText(text), row);
}

TEST_F(FontQuadTest, AGlyphWiderThanItsNegativeStepEndsTheRowBeforeItPassesTheEdge) {
    auto font = pageFont(std::vector<int>(256, 14));
    font->createFontCache();
    // Changed before the text is first cached, as the row is laid out with this spacing. Counting
    // steps alone, 23 * 11 = 253 would still pass for a row of 254, so the glyph's full width has
    // to be checked too.
    font->getGlyph(u'x').spacing = -3;
    // Steps of 11 from the margin: the 23rd glyph would start at 243 and its 14 pixels pass the row.
    const std::u16string text(30, u'x');
    const FontCacheEntry* row = nullptr;
    // The lambda stores the row by reference, and a fatal error would show up here with its text.
    EXPECT_EQ(fatalOf([&] { row = font->getCacheEntry(text); }), "<no fatal error>");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->pNext, nullptr);
    // The row's width counts steps and not the last glyph's overlap: 22 glyphs give 242, and the
    // remaining 8 give 88.
    EXPECT_EQ(row->pQuad->sourceRect.width(), 22 * 11);
    EXPECT_EQ(row->pNext->pQuad->sourceRect.width(), 8 * 11);
}
