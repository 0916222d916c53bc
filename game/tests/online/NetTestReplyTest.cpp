/*
 * Hands byte strings to the NetTestReply constructor and checks how it sorts them into lines to
 * show, lines to log and an optional master server address. Plain texts go in as they are, while
 * signed ones come from signedReply, whose extra arguments spoil the length or the digest. Refused
 * input yields a log line instead of shown text. The address rules are then tried directly through
 * parseMasterServer.
 */
#include "online/NetTestReply.h"
#include "io/LittleEndian.h"
#include "io/MD5Context.h"
#include "support/SignedReply.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string MASTER_AND_MESSAGE = "masterServer=10.0.0.1:5000\r\nmessage=Hello\r\n";

struct ReplyCase {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> shown;
    std::vector<std::u16string> logged;
    std::u16string masterServer; // empty: none
};

TEST(NetTestReplyTest, ReadsPlainAndSignedReplies) {
    // The control byte is at index 4. In the rows below, bytes 0 to 3 decide whether an unsigned
    // reply counts as text, so this one passes and the byte is shown.
    const std::string unsignedThenControl = std::string("ABCD") + '\x01';
    const std::vector<ReplyCase> cases = {
        {"OK", "OK", {u"OK"}, {}, u""},
        {"lines", "line one\r\ntwo\n", {u"line one", u"two"}, {}, u""},
        {"line end within the first four bytes", "one\r\ntwo", {}, {u"Received unprintable reply!"}, u""},
        {"control first", "\x01OK", {}, {u"Received unprintable reply!"}, u""},
        {"above 127", "AB\xC3\xA9", {}, {u"Received unprintable reply!"}, u""},
        {"control fifth", unsignedThenControl, {u"ABCD\u0001"}, {}, u""},
        {"empty", "", {}, {u"Received unprintable reply!"}, u""},
        {"signed empty", signedReply(""), {}, {}, u""},
        {"length one short", signedReply(MASTER_AND_MESSAGE, -1), {}, {u"Could not decode reply!"}, u""},
        {"23 bytes", signedReply("").substr(0, 23), {}, {u"Could not decode reply!"}, u""},
        {"wrong digest", signedReply(MASTER_AND_MESSAGE, 0, false), {}, {u"Could not decode reply!"}, u""},
        {"master server and message", signedReply(MASTER_AND_MESSAGE), {u"Hello"}, {}, u"10.0.0.1:5000"},
        {"message with format marks", signedReply("message=%s%n\r\n"), {u"%s%n"}, {}, u""},
    };
    for (const ReplyCase& c : cases) {
        const NetTestReply reply(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(reply.linesToShow, c.shown) << c.name;
        EXPECT_EQ(reply.logLines, c.logged) << c.name;
        EXPECT_EQ(reply.masterServer ? reply.masterServer->toString() : u"", c.masterServer) << c.name;
    }
    // The text is 43 bytes (28 for the first line, 15 for the second) and signing adds 24, so the
    // 23-byte row above is an empty signed reply cut one byte short.
    EXPECT_EQ(signedReply(MASTER_AND_MESSAGE).size(), 67u);
}

TEST(NetTestReplyTest, MasterServerInTheSettingsLayout) {
    const std::string bytes = signedReply(MASTER_AND_MESSAGE);
    const NetTestReply reply(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(reply.masterServer.has_value());
    const platform::SocketAddress socket = reply.masterServer->getSockAddr();
    // Family 2 with its low byte first, port 5000 as 0x1388 with its high byte first, the four
    // address numbers, then eight zero bytes.
    const std::vector<uint8_t> expected = {0x02, 0x00, 0x13, 0x88, 0x0a, 0x00, 0x00, 0x01,
                                           0,    0,    0,    0,    0,    0,    0,    0};
    EXPECT_EQ(std::vector<uint8_t>(socket.bytes.begin(), socket.bytes.end()), expected);
}

TEST(NetTestReplyTest, MasterServerTakesOnlyFourNumbersAndAPort) {
    // Numbers are decimal with up to three digits, so 010 reads as 10 and 0010 is refused. Ports
    // run from 1 to 65535; spaces, trailing characters and host names give no address.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"10.0.0.1:5000", u"10.0.0.1:5000"},
        {u"010.0.0.1:5000", u"10.0.0.1:5000"},
        {u"255.255.255.255:65535", u"255.255.255.255:65535"},
        {u"10.0.0.1:5000x", u""},
        {u"256.0.0.1:80", u""},
        {u"10.0.0.1:70000", u""},
        {u"10.0.0.1:0", u""},
        {u"0010.0.0.1:80", u""},
        {u"10.0.0:80", u""},
        {u" 10.0.0.1:80", u""},
        {u"example.com:80", u""},
        {u"localhost:80", u""},
    };
    for (const auto& [text, expected] : cases) {
        const std::optional<NetAddress> address = NetTestReply::parseMasterServer(text);
        EXPECT_EQ(address ? address->toString() : u"", expected) << wideToUtf8(text);
    }
}

TEST(NetTestReplyTest, UnusableMasterServerIsLoggedAndLeftCleared) {
    const std::string bytes = signedReply("masterServer=example.com:80\r\n");
    const NetTestReply reply(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_FALSE(reply.masterServer.has_value());
    // The signature holds, so the one log line is about the address. It must name the refused
    // value; the rest of its wording is free.
    ASSERT_EQ(reply.logLines.size(), 1u);
    EXPECT_NE(reply.logLines[0].find(u"example.com:80"), std::u16string::npos);
}

} // namespace
