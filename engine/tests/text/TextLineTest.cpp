/*
 * Checks how marked-up text becomes a tree: a block wraps its text into lines, and a line splits
 * at colour codes into segments of one colour each. The colour in force at the end of a line is
 * kept, so that a block can carry it into the next line. The constructors do all this work, so the
 * language's direction and the font's scale must be set before a block is built. The helpers
 * flatten the tree into plain values, which lets one assertion compare a whole layout.
 */
#include "text/TextLine.h"
#include "core/HeadlessRyx.h"
#include "support/FatalErrorCapture.h"
#include "support/SyntheticFont.h"
#include "support/TestSupport.h"
#include "text/TextBlock.h"
#include "text/TextMarkup.h"
#include "text/TextSegment.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Also the colour that the code {000001} brings back in these cases.
constexpr UColor DEFAULT = TextMarkup::defaultTextColor;
constexpr int LINE_FONT_HEIGHT = 12;

// Plain copy of a segment's text and colour; the memberwise comparison lets EXPECT_EQ work on
// nested vectors.
struct Segment {
    std::u16string text;
    UColor color;
    bool operator==(const Segment&) const = default;
};

// A line that holds only a colour code has no children and gives an empty vector, unlike an empty
// text, which gives one empty segment. The cast relies on segments being a line's only children.
std::vector<Segment> segmentsOf(const TextLine& line) {
    std::vector<Segment> segments;
    for (const BasicLink* node = line.firstChild; node; node = node->next) {
        const auto* segment = static_cast<const TextSegment*>(node);
        segments.push_back({segment->text, segment->color});
    }
    return segments;
}

// Walks the upper level of the tree, where each child of the block is a line, and leaves the lower
// level to segmentsOf.
std::vector<std::vector<Segment>> linesOf(const TextBlock& block) {
    std::vector<std::vector<Segment>> lines;
    for (const BasicLink* node = block.firstChild; node; node = node->next) {
        lines.push_back(segmentsOf(*static_cast<const TextLine*>(node)));
    }
    return lines;
}

// Makes a failed layout readable, since gtest has no printer for Segment. Colours appear in
// decimal: 0xFFFF0000 reads 4294901760.
std::string describe(const std::vector<std::vector<Segment>>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += "[";
        for (const Segment& s : line) {
            text += "'" + wideToUtf8(s.text) + "':" + std::to_string(s.color) + " ";
        }
        text += "]";
    }
    return text;
}

// Letters 3 wide with spacing 1 (advances of 4); the space has no glyph and advances 4.
class TextLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine->hq2x = 1;
        useLanguage(*engine, u"1252", u"No");
    }

    TemporaryFolder folder;
    HeadlessRyx engine{HeadlessStartup{folder.wideFile("test.log")}};
    SyntheticFont font{std::vector<int>(256, 3), LINE_FONT_HEIGHT};
};

} // namespace

// A code is the 0x1e character and the eight characters after it. All that follows the opening
// brace is read as hex and the top byte is then set to FF, so "{1234567" gives 0x1234567 and ends
// as 0xFF234567. A separator at the very end of the text is dropped without an error.
TEST_F(TextLineTest, CodesSplitALineIntoColouredSegments) {
    struct Case {
        std::u16string text;
        std::vector<Segment> segments;
        UColor endColor;
    };
    const std::vector<Case> cases = {
        {u"abc", {{u"abc", DEFAULT}}, DEFAULT},
        {u"", {{u"", DEFAULT}}, DEFAULT},
        {u"A\x1e{FF0000}B\x1e{000001}C", {{u"A", DEFAULT}, {u"B", 0xFFFF0000u}, {u"C", DEFAULT}}, DEFAULT},
        {u"\x1e{00FF00}x", {{u"x", 0xFF00FF00u}}, 0xFF00FF00u},
        // Only eight characters make the code: the last digit and the brace are text.
        {u"\x1e{00FF00AA}", {{u"A}", 0xFF0FF00Au}}, 0xFF0FF00Au},
        {u"ab\x1e{0000ff}", {{u"ab", DEFAULT}}, 0xFF0000FFu},
        {u"ab\x1e", {{u"ab", DEFAULT}}, DEFAULT},
        {u"\x1e{12345678}", {{u"8}", 0xFF234567u}}, 0xFF234567u},
        {u"\x1e{FF0000}", {}, 0xFFFF0000u},
    };
    for (const Case& c : cases) {
        const TextLine line(font.get(), DEFAULT, c.text);
        EXPECT_EQ(segmentsOf(line), c.segments) << wideToUtf8(c.text);
        // endColor also changes when no text follows the code, so it can differ from the last
        // segment's colour.
        EXPECT_EQ(line.endColor, c.endColor) << wideToUtf8(c.text);
    }
    // Widths include each segment's last spacing.
    const TextLine line(font.get(), 0xFF123456u, u"ab\x1e{FF0000}cde");
    EXPECT_EQ(segmentsOf(line), (std::vector<Segment>{{u"ab", 0xFF123456u}, {u"cde", 0xFFFF0000u}}));
    EXPECT_FLOAT_EQ(static_cast<const TextSegment*>(line.firstChild)->width, 8);
    // "ab" is 2 x 4 = 8 and "cde" 3 x 4 = 12.
    EXPECT_FLOAT_EQ(line.width, 20);
}

TEST_F(TextLineTest, ACodeThatIsNoColourIsFatal) {
    // The three texts fail in different ways: no brace and too short, the wrong kind of bracket,
    // and braces without digits.
    for (const std::u16string text : {u"a\x1exyz", u"a\x1e(FF0000)b", u"\x1e{}"}) {
        const std::string message =
            wideToUtf8(fatalTextOf([&] { TextLine line(font.get(), DEFAULT, text); }));
        // A find result of 0 means that the message starts with this text.
        EXPECT_EQ(message.find("Error: Couldn't extract markup from line '"), 0u) << message;
        EXPECT_NE(message.find("Function: TextLine::TextLine()"), std::string::npos) << message;
    }
    // The message quotes only what follows the separator, not the whole line.
    EXPECT_NE(
        wideToUtf8(fatalTextOf([&] { TextLine line(font.get(), DEFAULT, u"a\x1exyz"); })).find("line 'xyz'"),
        std::string::npos);
}

TEST_F(TextLineTest, OutsideTextLosesItsSeparators) {
    // Only the separators go; the braces and digits stay as ordinary text.
    EXPECT_EQ(TextMarkup::withoutSeparators(u"Sa\x1e{FF0000}nta\x1e"), u"Sa{FF0000}nta");
    const TextLine line(font.get(), DEFAULT, TextMarkup::withoutSeparators(u"a\x1exyz"));
    // The same text is fatal when it reaches the line with its separator.
    EXPECT_EQ(segmentsOf(line), (std::vector<Segment>{{u"axyz", DEFAULT}}));
}

TEST_F(TextLineTest, BlocksWrapAtSpacesAndBreakAtBars) {
    const UColor red = 0xFFFF0000u;
    struct Case {
        std::u16string text;
        float maxWidth;
        bool bRightToLeft;
        std::vector<std::vector<Segment>> lines;
    };
    // With advances of 4, a line may be exactly as wide as the limit: 13 x 4 = 52 fits in 52. The
    // space at which a line wraps belongs to neither line, and a bar at the end still opens an
    // empty last line. Right to left with a limit of 30, "three" takes 20 and "two three" would
    // take 36, so "three" stands alone.
    const std::vector<Case> cases = {
        // "one two" is 28 wide (the last spacing included), "one two three" 52.
        {u"one two three", 30, false, {{{u"one two", DEFAULT}}, {{u"three", DEFAULT}}}},
        {u"one two three", 52, false, {{{u"one two three", DEFAULT}}}},
        {u"a||b", 100, false, {{{u"a", DEFAULT}}, {{u"", DEFAULT}}, {{u"b", DEFAULT}}}},
        {u"a|", 100, false, {{{u"a", DEFAULT}}, {{u"", DEFAULT}}}},
        // A colour carries across lines; the code itself takes no width.
        {u"x\x1e{FF0000}red words|next",
         100,
         false,
         {{{u"x", DEFAULT}, {u"red words", red}}, {{u"next", red}}}},
        {u"ab \x1e{FF0000}cd ef", 16, false, {{{u"ab", DEFAULT}}, {{u"cd", red}}, {{u"ef", red}}}},
        // A single word wider than the line stands whole on its own line.
        {u"tiny enormousword end",
         20,
         false,
         {{{u"tiny", DEFAULT}}, {{u"enormousword", DEFAULT}}, {{u"end", DEFAULT}}}},
        {u"enormousword", 20, false, {{{u"enormousword", DEFAULT}}}},
        // Right to left, the text is used from its end: the first line is its last part.
        {u"one two three", 30, true, {{{u"three", DEFAULT}}, {{u"one two", DEFAULT}}}},
        {u"one two|three", 100, true, {{{u"three", DEFAULT}}, {{u"one two", DEFAULT}}}},
        {u"one enormousword", 20, true, {{{u"enormousword", DEFAULT}}, {{u"one", DEFAULT}}}},
    };
    for (const Case& c : cases) {
        // Set for each case before the block is built, so a right-to-left case does not affect the
        // one after it.
        engine->pLanguage->bRightToLeft = c.bRightToLeft ? 1 : 0;
        const TextBlock block(font.get(), c.maxWidth, -1, c.text);
        EXPECT_EQ(linesOf(block), c.lines) << wideToUtf8(c.text) << " got " << describe(linesOf(block));
    }
}

TEST_F(TextLineTest, ABlockMeasuresItsWidestLineAndItsLines) {
    const TextBlock block(font.get(), 30, 15, u"one two three");
    EXPECT_FLOAT_EQ(block.width, 28);
    EXPECT_FLOAT_EQ(block.lineHeight, 15);
    // The last line counts with the font's height, the ones before it with the line height: 15 +
    // 12 = 27.
    EXPECT_FLOAT_EQ(block.height, 15 + LINE_FONT_HEIGHT);

    // A line height of -1 selects the font's own height.
    const TextBlock fontLines(font.get(), 30, -1, u"a|b|c");
    EXPECT_FLOAT_EQ(fontLines.lineHeight, LINE_FONT_HEIGHT);
    EXPECT_FLOAT_EQ(fontLines.height, 3 * LINE_FONT_HEIGHT);

    const TextBlock empty(font.get(), 30, 15, u"");
    EXPECT_EQ(linesOf(empty), (std::vector<std::vector<Segment>>{{{u"", DEFAULT}}}));
    EXPECT_FLOAT_EQ(empty.width, 0);
    // An empty text still has one line, but its height is 0 and not the 12 of a single line with
    // text.
    EXPECT_FLOAT_EQ(empty.height, 0);

    // The wrap compares raw widths; the lines' widths are in world units.
    font->scale = V3(2, 1, 1);
    const TextBlock scaled(font.get(), 30, -1, u"one two three");
    // "one two" is 28 raw and fits in 30, then measures 28 x 2 = 56. A wrap in world units would
    // part the two words and give three lines.
    EXPECT_EQ(scaled.countChildren(), 2);
    EXPECT_FLOAT_EQ(scaled.width, 56);
}
