#pragma once
#include <ryx/platform/Winsock.h>

#include <cstdint>
#include <string>

// An IPv4 address and port, copied by value. Port and address are plain numbers here; the 16-byte
// socket form (family, port and address in network byte order, 8 zero bytes) is what sockets take.
struct NetAddress {
    static constexpr uint16_t FAMILY_INET = platform::ADDRESS_FAMILY_INET;
    static constexpr uint16_t DEFAULT_PORT = 23006;
    static constexpr uint32_t LOCALHOST = 0x7f000001;

    bool operator==(const NetAddress&) const = default;

    // "localhost" gives 127.0.0.1 without a lookup; any other name is resolved, and one that does not
    // resolve gives 127.0.0.1 with port 0.
    void setBoth(int port, const std::u16string& host);
    // "host:port", the port's low 16 bits; without a colon the whole text is the host and the port 0.
    void setFromString(const std::u16string& text);
    // "%d.%d.%d.%d:%d": the address bytes, most significant first, and the port.
    std::u16string toString() const;

    platform::SocketAddress getSockAddr() const;
    void setSockAddr(const platform::SocketAddress& socketAddress);
    bool sameHost(const NetAddress& other) const { return address == other.address; }
    bool sameEndpoint(const NetAddress& other) const {
        return address == other.address && port == other.port;
    }

    uint16_t family = FAMILY_INET;
    uint16_t port = DEFAULT_PORT;
    // Most significant byte first: 127.0.0.1 is 0x7f000001.
    uint32_t address = 0;
};
