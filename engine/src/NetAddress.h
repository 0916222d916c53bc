#pragma once
#include <cstdint>

// An IPv4 address and port, copied by value. Port and address are plain numbers here; the platform
// layer converts them to and from the socket layout (family, port and address in network byte order).
struct NetAddress {
    static constexpr uint16_t FAMILY_INET = 2;
    static constexpr uint16_t DEFAULT_PORT = 23006;

    bool operator==(const NetAddress&) const = default;

    uint16_t family = FAMILY_INET;
    uint16_t port = DEFAULT_PORT;
    // Most significant byte first: 127.0.0.1 is 0x7f000001.
    uint32_t address = 0;
};
