#pragma once
#include "BasicLink.h"
#include "NetAddress.h"
#include "RyxBase.h"

#include <cstdint>
#include <string>

// One peer of a host: the numbering of the pieces sent to it, its pieces not yet acknowledged, and
// the pieces it sent on their way to complete messages.
class Node : public RyxBase {
public:
    static constexpr double INITIAL_RTT = 0.25;

    Node();

    // The sequence to ask the peer to send again, or 0: the first gap above the one asked for last,
    // starting again from the lowest gap after the highest.
    int32_t nextMissingSequence();

    int32_t nodeUID = 0;
    NetAddress address;
    int32_t lastAck = 0;
    int32_t sequenceIn = 0;
    double rtt = INITIAL_RTT;
    double lastReceiveTime;
    std::u16string playerName;
    // Pieces that arrived ahead of a gap, sorted by sequence.
    BasicLink inQarrived;
    // Pieces delivered in order and not yet joined into messages.
    BasicLink inQcontiguous;
    // Pieces sent to the peer and not yet acknowledged, oldest first.
    BasicLink outQunacked;
    int32_t sequenceOut = 0;
    int32_t lastResendRequest = 0;

private:
    // The first missing sequence above the floor, or 0.
    int32_t firstGapAbove(int32_t floor) const;
};
