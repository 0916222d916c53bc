/*
 * Checks the conversions of a network address: from text, back to text, and to the 16-byte socket
 * form and back.
 */
#include "net/NetAddress.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(NetAddress, TextFormsGiveAddressAndPort) {
    // A port that is missing or not a number becomes 0. A port above 65535 keeps its low 16 bits:
    // 88000 - 65536 = 22464.
    const struct {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"10.1.2.3:7000", u"10.1.2.3:7000"},
        {u"10.1.2.3", u"10.1.2.3:0"},
        {u"localhost:23006", u"127.0.0.1:23006"},
        {u"localhost:88000", u"127.0.0.1:22464"},
        {u"192.168.0.9:x", u"192.168.0.9:0"},
    };
    for (const auto& c : cases) {
        NetAddress address;
        address.setFromString(c.text);
        EXPECT_EQ(address.toString(), c.expected);
    }
    NetAddress localhost;
    localhost.setBoth(5, u"localhost");
    EXPECT_EQ(localhost.address, NetAddress::LOCALHOST);
    EXPECT_EQ(localhost.port, 5);
}

TEST(NetAddress, TheDefaultIsAnyAddressOnTheGamePort) {
    EXPECT_EQ(NetAddress().toString(), u"0.0.0.0:23006");
}

TEST(NetAddress, TheSocketFormIsFamilyPortAndAddressInNetworkOrder) {
    NetAddress address;
    address.setFromString(u"10.1.2.3:7000");
    // The family 2 is stored low byte first, but the port high byte first: 7000 is 0x1b58. The
    // last eight bytes stay zero.
    const std::array<uint8_t, 16> expected = {2, 0, 0x1b, 0x58, 10, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(address.getSockAddr().bytes, expected);
    NetAddress back;
    back.setSockAddr(address.getSockAddr());
    EXPECT_EQ(back, address);
}

}  // namespace
