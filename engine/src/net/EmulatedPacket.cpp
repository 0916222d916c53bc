/*
 * Copies the datagram into a buffer of its own, so the sender may reuse its packet at once.
 */
#include "net/EmulatedPacket.h"

#include <cstring>

EmulatedPacket::EmulatedPacket(const uint8_t* bytes, int length, const NetAddress& from, const NetAddress& to,
                               double time)
    : from(from), to(to), data(std::make_unique<uint8_t[]>(static_cast<size_t>(length))), length(length),
      time(time) {
    if (length > 0) {
        std::memcpy(data.get(), bytes, static_cast<size_t>(length));
    }
}
