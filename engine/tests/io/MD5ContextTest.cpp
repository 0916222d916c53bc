/*
 * Checks the MD5 code against known digests, both through the one-call functions and through a
 * context that is fed in pieces. Digests are compared as hexadecimal text, so a failure prints
 * readable values. The context tests rely on one order of calls: updates, then finalize, then
 * reset before the next message. The last two tests cover the digest with a key in front of the
 * data and the comparison of two digests.
 */
#include "io/MD5Context.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Gives two lower-case digits for each byte; the padding to two keeps a leading zero, so 0x0a
// becomes "0a" and not "a".
std::string toHex(const Md5Digest& digest) {
    std::string hex;
    // Two digits and the terminating zero.
    char pair[3];
    for (uint8_t byte : digest) {
        std::snprintf(pair, sizeof(pair), "%02x", byte);
        hex += pair;
    }
    return hex;
}

struct DigestCase {
    std::string message;
    const char* expectedHex;
};

// The RFC 1321 test suite, then lengths around the padding boundaries of a 64-byte block.
const DigestCase digestCases[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
    {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
    {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
    {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
    {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
    {std::string(1000, 'a'), "cabe45dcc9ae5b66ba86600cca6b8ba8"},
};

TEST(MD5ContextTest, DigestsMatchKnownVectors) {
    // MD5 adds one marker byte and eight length bytes to the message. With 55 bytes that makes 55
    // + 1 + 8 = 64 and fills one block exactly, while 56 bytes need a second block. 63, 64 and 65
    // lie around a full block of message.
    for (const DigestCase& c : digestCases) {
        SCOPED_TRACE("length " + std::to_string(c.message.size()));
        EXPECT_EQ(toHex(md5Digest(c.message.data(), c.message.size())), c.expectedHex);
    }
}

TEST(MD5ContextTest, PiecewiseUpdatesGiveTheSameDigestAsOneUpdate) {
    const std::string message(1000, 'a');
    // 64 hands over whole blocks, 63 and 65 shift the block boundary with every call, 1 and 7 fill
    // a block in many small steps, and 200 spans several blocks at once.
    for (size_t pieceLength : {1u, 7u, 63u, 64u, 65u, 200u}) {
        SCOPED_TRACE("piece length " + std::to_string(pieceLength));
        MD5Context context;
        for (size_t offset = 0; offset < message.size(); offset += pieceLength) {
            // The last piece may be shorter: with pieces of 7, offset 994 leaves 6 bytes.
            context.update(message.data() + offset, std::min(pieceLength, message.size() - offset));
        }
        EXPECT_EQ(toHex(context.finalize()), "cabe45dcc9ae5b66ba86600cca6b8ba8");
    }
}

TEST(MD5ContextTest, ResetStartsAFreshMessage) {
    MD5Context context;
    context.update("xyz", 3);
    // The digest does not matter here; the call brings the context into its finished state, from
    // which reset has to recover.
    context.finalize();
    context.reset();
    context.update("abc", 3);
    EXPECT_EQ(toHex(context.finalize()), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MD5ContextTest, KeyedDigestCoversTheKeyLittleEndianThenTheData) {
    EXPECT_EQ(toHex(md5DigestWithKey(0x12345678u, "abc", 3)), "5a035b41f39449760a0c6a01e4060c62");
    // The same input written out by hand: the key's lowest byte 0x78 comes first, then the three
    // data bytes without a terminating zero.
    const uint8_t keyThenData[] = {0x78, 0x56, 0x34, 0x12, 'a', 'b', 'c'};
    EXPECT_TRUE(
        md5Equal(md5DigestWithKey(0x12345678u, "abc", 3), md5Digest(keyThenData, sizeof(keyThenData))));
}

TEST(MD5ContextTest, EqualComparesEveryByte) {
    Md5Digest a = md5Digest("abc", 3);
    for (size_t i = 0; i < a.size(); ++i) {
        Md5Digest b = a;
        // One flipped bit in one byte at a time, so a comparison that stops early or skips a byte
        // is noticed.
        b[i] ^= 1;
        EXPECT_FALSE(md5Equal(a, b)) << "byte " << i;
    }
    EXPECT_TRUE(md5Equal(a, md5Digest("abc", 3)));
}

} // namespace
