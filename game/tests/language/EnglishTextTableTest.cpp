/*
 * Holds the English text table against a tab-separated data file, a second file of fixed texts and
 * lists written out in the tests. Texts and identifiers are read by id, and a predicate over the
 * texts becomes a set of identifiers. Comparing that set with an expected one fails on a missing
 * text as well as on an unexpected one. Where a pattern is needed, the text is first turned into
 * UTF-8 and searched with a regular expression.
 */
#include "language/EnglishTexts.h"
#include "language/Language.h"
#include "language/StringIds.h"
#include "language/TextEscapes.h"
#include "support/TestSupport.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string TEXTS_FOLDER = FROSTVALE_TEXTS_FOLDER;
const std::string TEST_DATA_FOLDER = FROSTVALE_TEST_DATA_FOLDER;
// Opens a colour run inside a text. In UTF-8 it stays a single byte of the same value, which is
// why the colour test can search the converted text for it.
constexpr char16_t MARKUP = u'\x1E';

// A final newline yields no extra empty row, so the number of rows can be compared directly with
// the number of ids. A carriage return in the text would stay at the end of its row.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        result.push_back(line);
    }
    return result;
}

// Empty fields are kept, so a line with n tabs gives n + 1 fields: "a\t\tb" becomes "a", "" and
// "b". Rows without an identifier or a text depend on this to reach the expected three fields.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> result;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        result.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    result.push_back(line.substr(start));
    return result;
}

// An id without an identifier has a null entry, which becomes an empty string here. The id is not
// range-checked, so callers stay within 0 to NUM_STRING_IDS - 1.
std::string identifierOf(int id) {
    return STRING_IDENTIFIERS[id] ? wideToUtf8(STRING_IDENTIFIERS[id]) : "";
}

// The copy reads up to the terminating zero, so the entry must not be null; a textless id needs an
// empty string instead.
std::u16string textOf(int id) {
    return ENGLISH_TEXTS[id];
}

// Every id whose text passes the test, by identifier.
template <class Predicate> std::set<std::string> identifiersWhere(Predicate predicate) {
    std::set<std::string> found;
    for (int id = 0; id < Language::NUM_STRING_IDS; ++id) {
        if (predicate(textOf(id))) {
            // Unnamed ids go in under their decimal number. As empty strings they would collapse
            // into one entry of the set, and the tests could not tell them apart or count them.
            found.insert(identifierOf(id).empty() ? std::to_string(id) : identifierOf(id));
        }
    }
    return found;
}

bool contains(const std::u16string& text, std::u16string_view part) {
    return text.find(part) != std::u16string::npos;
}

TEST(EnglishTextTableTest, TheDataFileHasOneLinePerIdAndBuildsTheTable) {
    const std::vector<std::string> rows = lines(readWholeFile(TEXTS_FOLDER + "/english.tsv"));
    // Stops the test here on a short file, since the loop below indexes the rows by id and would
    // read past the end.
    ASSERT_EQ(rows.size(), 859u);
    for (int id = 0; id < Language::NUM_STRING_IDS; ++id) {
        const std::vector<std::string> row = fields(rows[id]);
        ASSERT_EQ(row.size(), 3u) << rows[id];
        EXPECT_EQ(row[0], std::to_string(id));
        EXPECT_EQ(row[1], identifierOf(id));
        // Both directions are compared. Unescaping alone would accept two spellings of the same
        // character, while escaping the table text again also pins the spelling used in the file.
        EXPECT_EQ(unescapeText(row[2]), textOf(id)) << rows[id];
        EXPECT_EQ(escapeText(textOf(id)), row[2]);
    }
}

TEST(EnglishTextTableTest, AnchorsSitAtTheirIds) {
    // The anchors sit mostly at the borders of id families, so an id inserted or removed between
    // them shifts a later one. For example 200 to 439 leaves room for 240 countries, and 721 to
    // 731 for ten level titles.
    const std::map<int, std::string> anchors = {{154, "DIK_MEDIASELECT"}, {155, "DIK_JOYUP"},
                                                {199, "COUNTRYNONE"},     {200, "COUNTRYAF"},
                                                {439, "COUNTRYZW"},       {721, "LEVELTITLE0"},
                                                {731, "HINTENDLEVEL0"},   {741, "HINTMOVELEFTRIGHT"},
                                                {787, "HINTENDOFBETA"},   {858, "IOS_HINTRESTARTLEVEL"}};
    for (const auto& [id, identifier] : anchors) {
        EXPECT_EQ(identifierOf(id), identifier) << id;
    }
    // The predicate accepts every text, so the size counts distinct names. Two ids sharing an
    // identifier would merge in the set and bring it below 859.
    EXPECT_EQ(identifiersWhere([](const std::u16string&) { return true; }).size(), 859u);
}

TEST(EnglishTextTableTest, OnlyTheTextlessRowsAreEmpty) {
    std::set<std::string> expected = {"NULL",       "DIK_NONE",   "IOS_HINTESC", "CREDITS5A", "CREDITS5B1",
                                      "CREDITS5B2", "CREDITS5B3", "CREDITS5B4",  "CREDITS6A", "CREDITS6B"};
    for (int k = 2; k <= 24; ++k) {
        expected.insert("CREDITS10B" + std::to_string(k));
    }
    int unnamed = 0;
    for (int id = 0; id < Language::NUM_STRING_IDS; ++id) {
        if (identifierOf(id).empty()) {
            // The number matches the way identifiersWhere reports an unnamed id. In total 10
            // listed names, 23 credits lines and 31 unnamed ids make 64 empty texts.
            expected.insert(std::to_string(id));
            ++unnamed;
        }
    }
    EXPECT_EQ(unnamed, 31);
    EXPECT_EQ(identifiersWhere([](const std::u16string& text) { return text.empty(); }), expected);
}

TEST(EnglishTextTableTest, FixedTextsAreCopiedExactly) {
    const std::vector<std::string> rows = lines(readWholeFile(TEST_DATA_FOLDER + "/fixed-english-texts.tsv"));
    // An empty or cut-off file would otherwise let the loop below pass after few or no
    // comparisons.
    ASSERT_GT(rows.size(), 390u);
    std::map<std::string, int> idOf;
    for (int id = 0; id < Language::NUM_STRING_IDS; ++id) {
        // The unnamed ids share the empty key, where the last one wins. Named ids are distinct and
        // keep their own entries.
        idOf[identifierOf(id)] = id;
    }
    for (const std::string& line : rows) {
        const std::vector<std::string> row = fields(line);
        ASSERT_EQ(row.size(), 2u) << line;
        // Must come before the lookup with brackets below, which would insert an unknown name with
        // id 0 and compare the wrong text.
        ASSERT_TRUE(idOf.contains(row[0])) << line;
        EXPECT_EQ(escapeText(textOf(idOf[row[0]])), row[1]) << row[0];
    }
}

TEST(EnglishTextTableTest, OnlyTheFormatsCarryConversions) {
    const std::map<std::string, std::vector<std::string>> formats = {
        {"HELLO", {"%s"}},
        {"FPSTESTRESULT", {"%.1lf"}},
        {"FPSTESTFAIL2", {"%.0lf"}},
        {"FAILEDWITHCODE", {"%d"}},
        {"ERRORREPORTUPLOADING", {"%s"}},
        {"ERRORMINVERSIONCLIENT", {"%s", "%.2lf"}},
        {"ERRORMINVERSIONSERVER", {"%s", "%.2lf"}},
        {"CONNECTEDTO", {"%s"}},
        {"DISCONNECTEDFROM", {"%s"}},
        {"PLAYERJOINED", {"%s"}},
        {"PLAYERLEFT", {"%s"}},
        {"TOTALSCORE", {"%s", "%s"}},
        {"LEVELX", {"%d"}},
        {"XMOREPRESENTS", {"%d"}},
        {"PRESSXKEYTOCONTINUE", {"%s"}},
    };
    // Collected from the whole table without regard to the list above, so a percent sign that
    // turns up in an unlisted text fails the final comparison.
    std::set<std::string> withPercent =
        identifiersWhere([](const std::u16string& t) { return contains(t, u"%"); });
    std::set<std::string> expected;
    // Accepts an optional precision of one digit followed by lf, f, d or s. Other forms, such as a
    // width or a doubled percent sign, do not match and show up in the count below.
    const std::regex conversion("%(\\.[0-9])?(l?f|d|s)");
    for (const auto& [identifier, conversions] : formats) {
        expected.insert(identifier);
        for (int id = 0; id < Language::NUM_STRING_IDS; ++id) {
            if (identifierOf(id) != identifier) {
                continue;
            }
            const std::string text = wideToUtf8(textOf(id));
            std::vector<std::string> found;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion);
                 it != std::sregex_iterator(); ++it) {
                found.push_back(it->str());
            }
            // The matches are in text order, so swapped conversions fail too. That matters because
            // printf-style arguments are matched to conversions by position.
            EXPECT_EQ(found, conversions) << identifier;
            // Finds percent signs outside the accepted conversions: "%s of 100%" gives one match
            // but counts two signs.
            EXPECT_EQ(std::count(text.begin(), text.end(), '%'), static_cast<long>(conversions.size()))
                << identifier;
        }
    }
    EXPECT_EQ(withPercent, expected);
}

TEST(EnglishTextTableTest, KeyPlaceholdersStandWhereTheHintsNameTheirControls) {
    const std::map<std::string, std::vector<std::string>> expected = {
        {"HINTMOVELEFTRIGHT", {"#LEFT#", "#RIGHT#"}},
        {"HINTESC", {"#ESC#"}},
        {"HINTJUMP", {"#FIRE#"}},
        {"HINTSWITCH", {"#UP#"}},
        {"HINTMAP", {"#MAP#"}},
        {"HINTSTATS", {"#ALTFIRE#"}},
        {"HINTLADDER", {"#FIRE#"}},
        {"HINTPICKUP", {"#UP#"}},
        {"HINTREADSIGNS", {"#UP#"}},
        {"HINTPRESENT1", {"#UP#"}},
        {"HINTPRESENT2", {"#UP#"}},
        {"HINTTELESCOPE", {"#UP#"}},
        {"HINTDROPPRESENTS", {"#UP#"}},
        {"HINTTWOPRESENTS", {"#UP#", "#UP#"}},
        {"HINTRESTARTLEVEL", {"#ESC#"}},
        {"HINTENDOFBETA", {"#ESC#"}},
    };
    // DOWN is recognised although no expected text carries it, so a hint that gains it fails the
    // comparison.
    const std::regex placeholder("#(LEFT|RIGHT|UP|DOWN|FIRE|ALTFIRE|MAP|ESC)#");
    std::map<std::string, std::vector<std::string>> found;
    for (int id = 0; id < Language::NUM_STRING_IDS; ++id) {
        const std::string text = wideToUtf8(textOf(id));
        for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
             it != std::sregex_iterator(); ++it) {
            // The entry is created on the first match, so texts without placeholders stay out of
            // the map. Repeats are kept in order, as HINTTWOPRESENTS needs with its two #UP#
            // entries.
            found[identifierOf(id)].push_back(it->str());
        }
    }
    EXPECT_EQ(found, expected);
}

TEST(EnglishTextTableTest, LineBreaksAndColourRunsStandWhereTheyBelong) {
    EXPECT_EQ(identifiersWhere([](const std::u16string& t) { return contains(t, u"||"); }),
              (std::set<std::string>{"STORY1", "STORY3", "HINTPRESENT1", "HINTWATER", "HINTRUIN",
                                     "HINTBIGPRESENT", "HINTHEDGEHOGS", "IOS_HINTPRESENT1"}));
    EXPECT_EQ(
        identifiersWhere([](const std::u16string& t) { return contains(t, u"|") && !contains(t, u"||"); }),
        (std::set<std::string>{"CHANGELANGUAGETEXT"}));
    const std::map<std::string, std::string> colours = {
        {"HINTBIGPRESENT", "ffff80"},        {"IOS_HOWTOPLAYTEXT1", "ff0000"},
        {"IOS_HOWTOPLAYTEXT2", "ff0000"},    {"IOS_HOWTOPLAYTEXT3", "ff0000"},
        {"IOS_HOWTOPLAYTEXT4", "ff0000"},    {"IOS_HOWTOPLAYTEXT5", "ff0000"},
        {"IOS_HINTMOVELEFTRIGHT", "0000ff"}, {"IOS_HINTJUMPUP", "0000ff"},
        {"IOS_HINTJUMP", "0000ff"},
    };
    std::set<std::string> coloured;
    // A run is the marker with six lower-case hex digits in braces, at least one character that is
    // not a marker, and the closing marker with 000001. Since the inner text cannot contain a
    // marker, a match cannot stretch over the start of another run.
    const std::regex run("\x1E\\{([0-9a-f]{6})\\}[^\x1E]+\x1E\\{000001\\}");
    for (int id = 0; id < Language::NUM_STRING_IDS; ++id) {
        const std::string text = wideToUtf8(textOf(id));
        if (text.find('\x1E') == std::string::npos) {
            continue;
        }
        // Recorded for the marker alone, before the runs are examined, so a text with malformed
        // markup also reaches the comparison at the end.
        coloured.insert(identifierOf(id));
        // Runs of the named colour, each closed, and no stray markup.
        const std::string rest = std::regex_replace(text, run, "");
        EXPECT_EQ(rest.find('\x1E'), std::string::npos) << identifierOf(id);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), run); it != std::sregex_iterator();
             ++it) {
            // An identifier missing from the list makes at() throw, which ends the test here as a
            // failure, before the set comparison.
            EXPECT_EQ((*it)[1].str(), colours.at(identifierOf(id))) << identifierOf(id);
        }
    }
    std::set<std::string> expectedColoured;
    for (const auto& entry : colours) {
        expectedColoured.insert(entry.first);
    }
    EXPECT_EQ(coloured, expectedColoured);
}

// Printable ASCII and 0xA0 to 0xFF have the same value in Unicode and in the code page. The 27
// listed characters are those the code page keeps between 0x80 and 0x9F, so they need their own
// lookup. The code points 0x7F to 0x9F themselves are refused.
bool isCodePage1252(char16_t unit) {
    static const std::u16string upperHalf =
        u"\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152"
        u"\u017D\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A"
        u"\u0153\u017E\u0178";
    return (unit >= 0x20 && unit < 0x7F) || (unit >= 0xA0 && unit <= 0xFF) ||
           upperHalf.find(unit) != std::u16string::npos;
}

TEST(EnglishTextTableTest, ControlCodePointsOnlyAsFontSymbolsAndMarkup) {
    EXPECT_EQ(identifiersWhere([](const std::u16string& t) {
                  return std::any_of(t.begin(), t.end(), [](char16_t u) { return u < 0x20 && u != MARKUP; });
              }),
              (std::set<std::string>{"BACK", "NEXT", "CANCEL", "QUIT", "DIK_LEFT", "DIK_RIGHT", "DIK_UP",
                                     "DIK_DOWN"}));
    // The spaces also end the hex escape. Directly followed by "Back", it would take in B, a and c
    // as further hex digits.
    EXPECT_EQ(textOf(StringId::BACK), u"\x0009  Back");
    EXPECT_EQ(textOf(StringId::NEXT), u"Next  \x000A");
    EXPECT_EQ(textOf(StringId::CANCEL), u"\x0002  Cancel");
    EXPECT_EQ(textOf(StringId::QUIT), u"\x0002  Quit");
    EXPECT_EQ(textOf(StringId::DIK_LEFT), u"\x0003");
    EXPECT_EQ(textOf(StringId::DIK_DOWN), u"\x0006");
    // Completes the check above: units below 0x20 are limited to the eight listed texts and the
    // markup, and everything from 0x20 up has to exist in the code page.
    EXPECT_TRUE(identifiersWhere([](const std::u16string& t) {
                    return std::any_of(t.begin(), t.end(),
                                       [](char16_t u) { return u >= 0x20 && !isCodePage1252(u); });
                }).empty());
}

} // namespace
