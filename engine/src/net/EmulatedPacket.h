#pragma once
#include "net/NetAddress.h"
#include "object/RyxBase.h"

#include <cstdint>
#include <memory>

// One datagram in flight between two emulated connections.
class EmulatedPacket : public RyxBase {
public:
    EmulatedPacket(const uint8_t* bytes, int length, const NetAddress& from, const NetAddress& to,
                   double time);

    NetAddress from;
    NetAddress to;
    std::unique_ptr<uint8_t[]> data;
    int32_t length;
    // When it was queued.
    double time;
};
