#pragma once
#include <cstdint>
#include <string>

// An IPv4 address and port, copied by value. Port and address are plain numbers here; the platform
// layer converts them to and from the socket layout (family, port and address in network byte order).
struct NetAddress {
    static constexpr uint16_t FAMILY_INET = 2;
    static constexpr uint16_t DEFAULT_PORT = 23006;
    static constexpr uint32_t LOCALHOST = 0x7f000001;

    bool operator==(const NetAddress&) const = default;

    // "%d.%d.%d.%d:%d": the address bytes, most significant first, and the port.
    std::u16string toString() const;

    uint16_t family = FAMILY_INET;
    uint16_t port = DEFAULT_PORT;
    // Most significant byte first: 127.0.0.1 is 0x7f000001.
    uint32_t address = 0;
};
