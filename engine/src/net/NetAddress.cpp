/*
 * Converts an address between host names, text, plain numbers and the socket byte form. Text goes
 * through setFromString to setBoth, which does the lookup; the two socket methods mirror each
 * other, so a round trip gives an equal address.
 */
#include "net/NetAddress.h"

#include "core/ErrorManager.h"
#include "util/StringUtils.h"

void NetAddress::setBoth(int newPort, const std::u16string& host) {
    family = FAMILY_INET;
    if (host == u"localhost") {
        address = LOCALHOST;
        port = static_cast<uint16_t>(newPort);
        return;
    }
    platform::HostEntry entry;
    if (!platform::getHostByName(wideToUtf8(host), entry) || entry.addresses.empty()) {
        address = LOCALHOST;
        port = 0;
        return;
    }
    const platform::HostEntry* hostEntry = &entry;
    if (hostEntry->addressType != platform::ADDRESS_FAMILY_INET) {
        raiseAssertionFailure(u"Assertion failed.", "hostEntry->h_addrtype == AF_INET", RYX_FUNCTION_NAME,
                              __FILE__, __LINE__);
    }
    // A host with several addresses is represented by the first one in the lookup's result.
    address = entry.addresses.front();
    port = static_cast<uint16_t>(newPort);
}

void NetAddress::setFromString(const std::u16string& text) {
    const size_t colon = text.find(u':');
    if (colon == std::u16string::npos) {
        setBoth(0, text);
        return;
    }
    // The text after the colon is parsed and then cut to 16 bits, so "host:65537" gives port 1.
    const int parsedPort = parseInt(std::u16string_view(text).substr(colon + 1));
    setBoth(static_cast<uint16_t>(parsedPort), text.substr(0, colon));
}

std::u16string NetAddress::toString() const {
    return formatString(u"%d.%d.%d.%d:%d", static_cast<int>(address >> 24),
                        static_cast<int>(address >> 16 & 0xff), static_cast<int>(address >> 8 & 0xff),
                        static_cast<int>(address & 0xff), static_cast<int>(port));
}

platform::SocketAddress NetAddress::getSockAddr() const {
    platform::SocketAddress result;
    auto& b = result.bytes;
    // The family goes low byte first, unlike the port and address after it. Port 23006 is 0x59DE
    // and becomes the bytes 0x59, 0xDE.
    b[0] = static_cast<uint8_t>(family);
    b[1] = static_cast<uint8_t>(family >> 8);
    b[2] = static_cast<uint8_t>(port >> 8);
    b[3] = static_cast<uint8_t>(port);
    for (int i = 0; i < 4; ++i) {
        b[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(address >> (24 - 8 * i));
    }
    return result;
}

void NetAddress::setSockAddr(const platform::SocketAddress& socketAddress) {
    const auto& b = socketAddress.bytes;
    family = static_cast<uint16_t>(b[0] | b[1] << 8);
    port = static_cast<uint16_t>(b[2] << 8 | b[3]);
    address = static_cast<uint32_t>(b[4]) << 24 | static_cast<uint32_t>(b[5]) << 16 |
              static_cast<uint32_t>(b[6]) << 8 | static_cast<uint32_t>(b[7]);
}
