#pragma once
#include "net/NetAddress.h"
#include "object/BasicLink.h"
#include "object/RyxBase.h"

#include <cstdint>
#include <memory>
#include <string>

class NetHost;
class Packet;

// One peer of a host: the numbering of the pieces sent to it, its pieces not yet acknowledged, and
// the pieces it sent on their way to complete messages, delivered strictly in sequence.
//
// What a peer can make us hold is bounded: the pieces waiting behind a gap, the bytes of a message
// being joined, and our own pieces it leaves unacknowledged. A peer that exceeds a bound is dropped.
class Node : public RyxBase {
public:
    static constexpr double INITIAL_RTT = 0.25;
    // Far above a legitimate burst: a message of a whole packet is about 513 pieces, and five seconds of
    // network ticks add a message each, even at one tick a millisecond.
    static constexpr int MAX_ARRIVED_PIECES = 16384;
    static constexpr int64_t MAX_ARRIVED_BYTES = 8 << 20;
    // A joined message fits the packet that was cut into the pieces.
    static constexpr int64_t MAX_MESSAGE_LENGTH = 0x40000;
    static constexpr int MAX_UNACKED_PIECES = 32768;
    // Weights of the newest round-trip sample and of the estimate so far.
    static constexpr double RTT_SAMPLE_WEIGHT = 0.1;
    static constexpr double RTT_HISTORY_WEIGHT = 0.9;

    Node();

    // Takes a received, checksum-verified piece whose sequence is above sequenceIn, delivers what is in
    // order and hands complete messages to the host's inQready. False when the peer broke a bound: the
    // host then drops it.
    bool newIncoming(std::unique_ptr<Packet> p, NetHost& host);
    // The sequence to ask the peer to send again, or 0: the first gap above the one asked for last,
    // starting again from the lowest gap after the highest.
    int32_t nextMissingSequence();
    // Our piece with that sequence still waiting for its acknowledgement, or null.
    Packet* findOutgoing(int32_t sequence) const;
    // Keeps a piece sent to the peer until it is acknowledged.
    void addOutgoing(std::unique_ptr<Packet> piece);
    // Drops the pieces up to lastAck and updates rtt from the fastest of them.
    void processAck();
    bool holdsTooManyUnacked() const { return unackedCount > MAX_UNACKED_PIECES; }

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
    // False when the piece would break the bound of waiting pieces.
    bool insertArrived(std::unique_ptr<Packet> p, NetHost& host);
    void deliverInOrder();
    // False when a message grows beyond a whole packet or too many pieces.
    bool assembleMessages(NetHost& host);
    void joinMessage(BasicLink* last, int64_t length, NetHost& host);
    // The first missing sequence above the floor, or 0.
    int32_t firstGapAbove(int32_t floor) const;

    int arrivedCount = 0;
    int64_t arrivedBytes = 0;
    int unackedCount = 0;
};
