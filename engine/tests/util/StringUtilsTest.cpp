/*
 * Exercises the text helpers: conversion between UTF-16 and UTF-8, decoding by byte order mark,
 * printf-like formatting, replacing, trimming, line splitting and number reading, with colour
 * blending and UTC dates at the end. Empty, cut-off and malformed input is tested beside ordinary
 * input, because these helpers answer it with a fallback value, an empty result or a shortened
 * text that callers have to expect.
 */
#include "io/ByteBuffer.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <vector>

TEST(StringUtils, Utf8CodecEncodesEachUnitAlone) {
    struct Case {
        std::u16string wide;
        std::string utf8;
    };
    const Case cases[] = {
        {u"A", "A"},
        {u"\u00e9", "\xC3\xA9"},
        {u"\u20ac", "\xE2\x82\xAC"},
        // A surrogate pair becomes two three-byte sequences.
        {u"\U0001F600", "\xED\xA0\xBD\xED\xB8\x80"},
    };
    for (const Case& c : cases) {
        // Both directions are checked because the six-byte form of a surrogate pair is not
        // standard UTF-8: it only comes back as the same pair if the decoder, too, treats each
        // three-byte group as one unit.
        EXPECT_EQ(wideToUtf8(c.wide), c.utf8);
        EXPECT_EQ(utf8ToWide(c.utf8), c.wide);
    }
}

TEST(StringUtils, Utf8DecoderSkipsBytesThatStartNoSequence) {
    // The literal is split after \x80 because a hex escape would take the following b as another
    // digit. None of the four bytes of the F0 sequence yields a character, so sequences longer
    // than three bytes vanish whole.
    EXPECT_EQ(utf8ToWide("a\x80" "b\xF0\x9F\x98\x80" "c"), u"abc");
    // A sequence cut off by the end is dropped, never read past the input.
    EXPECT_EQ(utf8ToWide(std::string_view("x\xE2\x82", 3)), u"x");
}

TEST(StringUtils, DecodeTextByByteOrderMark) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::u16string text;
    };
    // EF BB BF marks UTF-8 and FF FE marks little-endian UTF-16, which ends at the first zero unit
    // and loses an odd last byte. Other input is read as UTF-8 without a mark. That includes FE
    // FF, whose two bytes start no sequence and are skipped, and the incomplete mark EF BB, which
    // is a cut-off sequence and gives no text.
    const Case cases[] = {
        {{0xEF, 0xBB, 0xBF, 0x41}, u"A"},
        {{0xFF, 0xFE, 0x41, 0x00, 0x42, 0x00}, u"AB"},
        {{0xFF, 0xFE, 0x41, 0x00, 0x00, 0x00, 0x42, 0x00}, u"A"},
        {{0xFF, 0xFE, 0x41, 0x00, 0x42}, u"A"},
        {{0x41, 0x42}, u"AB"},
        {{0xEF, 0xBB, 0xBF}, u""},
        {{0xEF, 0xBB}, u""},
        {{0xFE, 0xFF, 0x41}, u"A"},
    };
    for (const Case& c : cases) {
        ByteBuffer buffer;
        buffer.append(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        EXPECT_EQ(decodeText(buffer), c.text);
    }
}

TEST(StringUtils, FormatStringConversions) {
    const std::u16string wide = u"w\u00e9de";
    // %s takes UTF-16 text, either a string object or a literal; narrow text needs %hs.
    EXPECT_EQ(formatString(u"[%s]", wide), u"[w\u00e9de]");
    EXPECT_EQ(formatString(u"[%s]", u"lit"), u"[lit]");
    EXPECT_EQ(formatString(u"[%hs]", "narrow"), u"[narrow]");
    EXPECT_EQ(formatString(u"%d", 42), u"42");
    EXPECT_EQ(formatString(u"%d", -7), u"-7");
    EXPECT_EQ(formatString(u"%08x", 0x88760868u), u"88760868");
    EXPECT_EQ(formatString(u"0x%08x", static_cast<uint32_t>(-1)), u"0xffffffff");
    EXPECT_EQ(formatString(u"%lu", 1500ul), u"1500");
    EXPECT_EQ(formatString(u"%.3lf", 1.23456), u"1.235");
    EXPECT_EQ(formatString(u"%.8lf", 0.2), u"0.20000000");
    // I64 is the Microsoft size prefix for 64-bit integers. The value lies outside the 32-bit
    // range, so losing the upper half would show.
    EXPECT_EQ(formatString(u"%I64d", int64_t{-5000000000}), u"-5000000000");
    EXPECT_EQ(formatString(u"%8d.", 3), u"       3.");
    EXPECT_EQ(formatString(u"%-4s|", u"ab"), u"ab  |");
    EXPECT_EQ(formatString(u"100%%"), u"100%");
    EXPECT_EQ(formatString(u"%c", u'\u00e9'), u"\u00e9");
    // "%d" takes 32 bits, as on the original platform.
    EXPECT_EQ(formatString(u"%d", 0xFFFFFFFFu), u"-1");
}

TEST(StringUtils, FormatStringFailuresGiveFallback) {
    // A missing argument, an unknown conversion and an argument of the wrong type each replace the
    // whole result with the fallback; no partly formatted text comes back.
    EXPECT_EQ(formatString(u"%d %d", 1), u"<XXX>");
    EXPECT_EQ(formatString(u"%q", 1), u"<XXX>");
    EXPECT_EQ(formatString(u"%d", u"text"), u"<XXX>");
    // The longest result is 65535 units. The text alone just fits, and the added exclamation mark
    // makes 65536, which gives the fallback.
    const std::u16string big(65535, u'x');
    EXPECT_EQ(formatString(u"%s", big), big);
    EXPECT_EQ(formatString(u"%s!", big), u"<XXX>");
    // Text inserted by %s is never interpreted again.
    EXPECT_EQ(formatString(u"%s", u"%d"), u"%d");
}

TEST(StringUtils, ReplaceAllDoesNotRescanReplacement) {
    std::u16string text = u"a%sb%s";
    replaceAll(text, u"%s", u"%ls");
    EXPECT_EQ(text, u"a%lsb%ls");
    std::u16string growing = u"xx";
    // The replacement contains the pattern, so a search that started again inside inserted text
    // would never end. Each of the two original letters is replaced once, which makes four.
    replaceAll(growing, u"x", u"xx");
    EXPECT_EQ(growing, u"xxxx");
}

TEST(StringUtils, TrimAndSplitLines) {
    std::u16string text = u"  ab\t\n";
    trim(text);
    EXPECT_EQ(text, u"ab");
    std::u16string blanks = u"   ";
    trim(blanks);
    EXPECT_EQ(blanks, u"");

    // \r\n counts as one line end and an empty line in the middle is kept, but a final line end
    // does not open another line, and empty text has no lines at all.
    EXPECT_EQ(splitLines(u"a\r\nb\n\nc"), (std::vector<std::u16string>{u"a", u"b", u"", u"c"}));
    EXPECT_EQ(splitLines(u"a\n"), (std::vector<std::u16string>{u"a"}));
    EXPECT_TRUE(splitLines(u"").empty());
}

TEST(StringUtils, ParseNumbers) {
    // Leading blanks are skipped and reading stops at the first character that does not belong to
    // the number. No number gives 0, which looks the same as a real zero; the scan functions below
    // return nullopt instead.
    EXPECT_EQ(parseInt(u"  42x"), 42);
    EXPECT_EQ(parseInt(u"x42"), 0);
    EXPECT_EQ(parseInt(u""), 0);
    EXPECT_DOUBLE_EQ(parseDouble(u" 0.20000000"), 0.2);
    EXPECT_DOUBLE_EQ(parseDouble(u"abc"), 0.0);
}

TEST(StringUtils, ScanReadsANumberOnlyWhereOneStarts) {
    struct Case {
        std::u16string_view text;
        std::optional<int> value;
    };
    // Values beyond the int range are held at its limits, while a lone sign or blanks alone count
    // as no number.
    for (const Case& c : {Case{u" \t 3", 3}, Case{u"-12abc", -12}, Case{u"+7 8", 7}, Case{u"", std::nullopt},
                          Case{u"   ", std::nullopt}, Case{u"-", std::nullopt}, Case{u"x1", std::nullopt},
                          Case{u"99999999999", INT32_MAX}, Case{u"-99999999999", INT32_MIN}}) {
        EXPECT_EQ(scanInt(c.text), c.value) << wideToUtf8(c.text);
    }
    EXPECT_EQ(scanDouble(u" 0.5s"), 0.5);
    EXPECT_EQ(scanDouble(u"-2e1"), -20.0);
    EXPECT_EQ(scanDouble(u".25"), 0.25);
    EXPECT_EQ(scanDouble(u"."), std::nullopt);
    EXPECT_EQ(scanDouble(u"\u00bd"), std::nullopt) << "no number beyond ASCII";
}

TEST(StringUtils, LerpColorTruncatesEachChannel) {
    // Halfway from 0 to 255 is 127.5, cut to 127 or 0x7F. Alpha is FF at both ends and so stays
    // FF.
    EXPECT_EQ(lerpColor(0xFF000000u, 0xFFFFFFFFu, 0.5f), 0xFF7F7F7Fu);
    EXPECT_EQ(lerpColor(0x00000010u, 0x00000000u, 0.5f), 0x00000008u);
}

TEST(StringUtils, FormatUtcDate) {
    // Both forms show the same instant on a 24-hour clock, with fields padded to two digits, so 5
    // seconds appear as 05.
    EXPECT_EQ(formatUtcDate(1735065005), u"2024-12-24 18.30.05");
    EXPECT_EQ(formatUtcStamp(1735065005), u"20241224-183005");
}
