/*
 * Exercises the language class on the game's own single-row table and on tables built here with a
 * second row. Selecting a language depends on the engine's mask and on the rows present, and it
 * also sets the reading direction. Lookups go by id, by identifier or by identifier and input
 * mode, and failures end in an empty text, a log line or a captured fatal error.
 */
#include "language/StringIds.h"
#include "support/FatalErrorCapture.h"
#include "support/GameTestSupport.h"

#include <array>
#include <string>
#include <vector>

namespace {

class LanguageTest : public GameTest {
  protected:
    // English followed by a second row that differs in its reading order.
    static std::vector<Language::Row> rowsWithReadingOrder(const char16_t* readingOrder) {
        // Starting from a full copy keeps the other texts present, so the constructor does not
        // stop on a missing one.
        Language::Row second = ENGLISH_TEXTS;
        second[StringId::LANGUAGEREADINGORDER] = readingOrder;
        return {ENGLISH_TEXTS, second};
    }
};

TEST_F(LanguageTest, SelectionFollowsTheLanguageMask) {
    // An empty mask enables any index, otherwise the character at the index has to exist and be 1.
    // Being enabled is not enough to be selected: with mask "11", index 1 is enabled, but the
    // game's table has one row, so the selection falls back to 0. Language 0 is also the result
    // when the mask disables it.
    const struct {
        std::u16string mask;
        int index;
        bool bEnabled;
        int selected;
    } cases[] = {
        {u"", 0, true, 0},   {u"", 5, true, 0},    {u"0", 0, false, 0}, {u"1", 0, true, 0},
        {u"1", 1, false, 0}, {u"1", -1, false, 0}, {u"", -2, true, 0},  {u"11", 1, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.mask) + " " + std::to_string(c.index));
        (*engine)->languageMask = c.mask;
        EXPECT_EQ(Language::isLanguageEnabled(c.index), c.bEnabled);
        language().setLanguage(c.index);
        EXPECT_EQ(language().currentLanguage, c.selected);
        EXPECT_EQ(language().bRightToLeft, 0);
    }
}

TEST_F(LanguageTest, OnlyTheExactRtlTextReadsRightToLeft) {
    const struct {
        const char16_t* readingOrder;
        int bRightToLeft;
    } cases[] = {{u"RTL", 1}, {u"rtl", 0}, {u"RTL ", 0}, {u"LTR", 0}};
    for (const auto& c : cases) {
        Language twoRows(rowsWithReadingOrder(c.readingOrder));
        twoRows.setLanguage(1);
        EXPECT_EQ(twoRows.currentLanguage, 1);
        EXPECT_EQ(twoRows.bRightToLeft, c.bRightToLeft) << wideToUtf8(c.readingOrder);
        // Going back to English has to clear the flag that the second row may have set.
        twoRows.setLanguage(0);
        EXPECT_EQ(twoRows.bRightToLeft, 0);
    }
}

TEST_F(LanguageTest, IdentifiersAndFamiliesKeepTheirPlaces) {
    Language& texts = language();
    texts.setLanguage(0);
    EXPECT_EQ(std::u16string(texts.getTextByString(u"COUNTRYNONE", false)), u"not specified");
    EXPECT_EQ(std::u16string(texts.getTextByString(u"HINTJUMP", false)),
              u"Press #FIRE# to jump over obstacles");
    // Identifiers are case-sensitive. With false as the second argument an unknown one gives an
    // empty text; with true it is a fatal error, as the last test shows.
    EXPECT_EQ(std::u16string(texts.getTextByString(u"hintjump", false)), u"");
    // Families such as the countries occupy consecutive ids, so a member can be reached by adding
    // an offset to the first. An id inserted inside a family would break such sums.
    EXPECT_EQ(texts.nameToId.at(u"COUNTRYAF"), StringId::COUNTRYNONE + 1);
    EXPECT_EQ(texts.nameToId.at(u"COUNTRYZW"), StringId::COUNTRYNONE + 240);
    EXPECT_EQ(texts.nameToId.at(u"DIK_MEDIASELECT"), 154);
    EXPECT_EQ(texts.nameToId.at(u"DIK_JOYUP"), 155);
    EXPECT_EQ(StringId::LEVELTITLE0 + 9, StringId::LEVELTITLE9);
    EXPECT_EQ(StringId::LEVELTITLE9 + 1, StringId::HINTENDLEVEL0);
    EXPECT_EQ(StringId::IOS_HOWTOPLAYTEXT1 + 4, StringId::IOS_HOWTOPLAYTEXT5);
    EXPECT_TRUE(texts.hasString(u"IOS_HINTJUMPUP"));
    EXPECT_FALSE(texts.hasString(u"HINTJUMPUP"));
    EXPECT_FALSE(texts.hasString(u""));
    // The 31 ids without an identifier are left out of the map, which leaves 828 names. This is
    // also why the empty name is not found above.
    EXPECT_EQ(texts.nameToId.size(), 859u - 31u);
}

TEST_F(LanguageTest, TouchModePrefersTheIosVariantWhereOneExists) {
    Language& texts = language();
    texts.setLanguage(0);
    const std::u16string level0 = texts.getText(StringId::HINTENDLEVEL0);
    const std::u16string touchLevel0 = texts.getText(StringId::IOS_HINTENDLEVEL0);
    // If both variants had the same text, the next two checks could not tell which one was
    // returned.
    EXPECT_NE(level0, touchLevel0);
    EXPECT_EQ(texts.getTextForInputMode(u"HINTENDLEVEL0", RyxInput::INPUT_MODE_TOUCH), touchLevel0);
    EXPECT_EQ(texts.getTextForInputMode(u"HINTENDLEVEL0", RyxInput::INPUT_MODE_MOUSE), level0);
    // This hint has no touch variant, so touch mode falls back to the plain text. A name with
    // neither variant gives an empty text.
    EXPECT_EQ(std::u16string(texts.getTextForInputMode(u"HINTENDLEVEL1", RyxInput::INPUT_MODE_TOUCH)),
              texts.getText(StringId::HINTENDLEVEL1));
    EXPECT_EQ(std::u16string(texts.getTextForInputMode(u"NOSUCHHINT", RyxInput::INPUT_MODE_TOUCH)), u"");
}

TEST_F(LanguageTest, ReadsOutsideTheTableGiveTheEmptyTextAndALogLine) {
    Language& texts = language();
    // Has to run before any setLanguage call: with no language selected the index is -1, and reads
    // by id still give the English text.
    EXPECT_EQ(texts.currentLanguage, -1);
    EXPECT_EQ(std::u16string(texts.getText(StringId::YES)), u"Yes");
    EXPECT_EQ(std::u16string(texts.getText(-1)), u"");
    // Valid ids run from 0 to 858, so -1 and 859 are the nearest values outside on either side.
    EXPECT_EQ(std::u16string(texts.getText(859)), u"");
    EXPECT_NE(log().find("String id -1 is out of range."), std::string::npos);
    EXPECT_NE(log().find("String id 859 is out of range."), std::string::npos);
    EXPECT_EQ(std::u16string(texts.getIsoCode(0)), u"en");
    EXPECT_EQ(std::u16string(texts.getIsoCode(1)), u"");
    EXPECT_EQ(std::u16string(texts.getIsoCode(-1)), u"");
}

TEST_F(LanguageTest, FatalErrorsNameTheMissingTextAndTheUnknownIdentifier) {
    Language::Row incomplete = ENGLISH_TEXTS;
    incomplete[StringId::LANGUAGECOMPOSITECHARS] = nullptr;
    const std::vector<Language::Row> rows = {ENGLISH_TEXTS, incomplete};
    // The table is built inside the lambda because the constructor itself raises the error that
    // fatalTextOf captures. The incomplete row is second, hence language 1 in the message.
    const std::u16string missing = fatalTextOf([&rows] { Language broken(rows); });
    EXPECT_NE(missing.find(u"String 5 ('Yes') is missing from language 1."), std::u16string::npos)
        << wideToUtf8(missing);
    EXPECT_NE(missing.find(u"Language::Language"), std::u16string::npos);
    const std::u16string unknown = fatalTextOf([this] { language().getTextByString(u"NOPE", true); });
    EXPECT_NE(unknown.find(u"Unknown string identifier 'NOPE'"), std::u16string::npos) << wideToUtf8(unknown);
}

} // namespace
