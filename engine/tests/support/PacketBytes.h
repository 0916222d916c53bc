#pragma once

#include "net/Packet.h"
#include "support/Bytes.h"

// The bytes written into a packet so far.
inline Bytes bytesOf(const Packet& packet) {
    return Bytes(packet.data(), packet.data() + packet.getLength());
}
