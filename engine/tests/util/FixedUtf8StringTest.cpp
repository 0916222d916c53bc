/*
 * Checks a text field of fixed size that stores UTF-8 with a closing zero, so N bytes hold at most
 * N - 1 bytes of text. Assigning UTF-16 text cuts it at a character boundary, while raw bytes pass
 * in and out unchanged through readFrom and writeTo.
 */
#include "util/FixedUtf8String.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The array starts uninitialised, so the comparisons depend on writeTo filling all N bytes.
template <size_t N> std::array<uint8_t, N> bytesOf(const FixedUtf8String<N>& field) {
    std::array<uint8_t, N> bytes;
    field.writeTo(bytes.data());
    return bytes;
}

TEST(FixedUtf8StringTest, StartsZeroedAndWritesAllItsBytes) {
    FixedUtf8String<32> gameId;
    gameId = u"FVL";
    // The bytes not listed are zero, which matches the field only because it starts zeroed.
    std::array<uint8_t, 32> expected{'F', 'V', 'L'};
    EXPECT_EQ(bytesOf(gameId), expected);
    EXPECT_EQ(gameId.text(), "FVL");
}

struct FitCase {
    std::u16string text;
    std::string expectedUtf8;
};

TEST(FixedUtf8StringTest, DropsWholeCharactersFromTheEndUntilTheUtf8FormFits) {
    // A field of 4 bytes holds 3 bytes of text: 'a' is 1 byte, U+00E9 is 2, U+20AC is 3.
    const FitCase cases[] = {
        {u"abc", "abc"},
        {u"abcdef", "abc"},
        {u"a\u00E9\u20AC", "a\xC3\xA9"},
        {u"\u20AC\u20AC", "\xE2\x82\xAC"},
        {u"ab\u00E9", "ab"},
        {u"\u00E9\u00E9", "\xC3\xA9"},
        {u"", ""},
    };
    // The expected text has at most 3 bytes, so the index of its closing zero stays inside the
    // field.
    for (const FitCase& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.text));
        FixedUtf8String<4> field;
        field = c.text;
        EXPECT_EQ(field.text(), c.expectedUtf8);
        EXPECT_EQ(bytesOf(field)[c.expectedUtf8.size()], 0);
    }
}

TEST(FixedUtf8StringTest, SurrogatePairsAreDroppedWhole) {
    // Each UTF-16 unit is encoded alone in three bytes, so a pair needs six.
    const std::u16string pair = u"\xD83D\xDE00";
    FixedUtf8String<7> roomy;
    roomy = pair;
    EXPECT_EQ(roomy.text(), wideToUtf8(pair));
    // Five bytes are left for text. Dropping only the second half would fit in three, but would
    // leave half a character.
    FixedUtf8String<6> tight;
    tight = pair;
    EXPECT_EQ(tight.text(), "");
    // The cut by units lands between the two halves of the pair: both go.
    FixedUtf8String<4> units;
    units = u"ab" + pair;
    EXPECT_EQ(units.text(), "ab");
}

TEST(FixedUtf8StringTest, CutsLongTextsToTheirLastWholeCharacter) {
    FixedUtf8String<256> name;
    name = std::u16string(300, u'a');
    EXPECT_EQ(name.text(), std::string(255, 'a'));
    // 85 x 3 = 255 fills the field exactly; an 86th character would need 258.
    name = std::u16string(100, u'\u20AC');
    EXPECT_EQ(name.wide(), std::u16string(85, u'\u20AC'));
    EXPECT_EQ(name.text().size(), 255u);
    FixedUtf8String<16> version;
    version = std::u16string(15, u'x');
    EXPECT_EQ(version.text().size(), 15u);
    version = std::u16string(16, u'y');
    EXPECT_EQ(version.text(), std::string(15, 'y'));
}

// Reading stops at N - 1 bytes even without a zero, but the last byte is kept and written back.
TEST(FixedUtf8StringTest, FieldWithoutZeroReadsAsItsFirstBytesButOne) {
    std::array<uint8_t, 4> record{'w', 'x', 'y', 'z'};
    FixedUtf8String<4> field;
    field.readFrom(record.data());
    EXPECT_EQ(field.text(), "wxy");
    EXPECT_FALSE(field.empty());
    EXPECT_EQ(bytesOf(field), record);
}

TEST(FixedUtf8StringTest, OneByteFieldHoldsOnlyTheZero) {
    FixedUtf8String<1> field;
    field = u"abc";
    EXPECT_EQ(bytesOf(field)[0], 0);
    EXPECT_EQ(field.text(), "");
}

// An assignment writes the text and its zero and nothing beyond, so two fields with equal text can
// differ in their raw bytes.
TEST(FixedUtf8StringTest, BytesAfterTheZeroKeepTheirEarlierContent) {
    FixedUtf8String<8> field;
    field = u"abcdef";
    field = u"ab";
    std::array<uint8_t, 8> expected{'a', 'b', 0, 'd', 'e', 'f', 0, 0};
    EXPECT_EQ(bytesOf(field), expected);
    EXPECT_EQ(field.text(), "ab");
}

} // namespace
