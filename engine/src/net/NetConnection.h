#pragma once
#include "net/NetAddress.h"
#include "net/NetStats.h"
#include "net/Packet.h"
#include "object/BasicLink.h"
#include "object/RyxBase.h"
#include "util/V3.h"

#include <ryx/platform/Winsock.h>

#include <string>
#include <vector>

class FontQuad;
struct RectF;

// One datagram endpoint. On the local host, while the network subsystem emulates it, datagrams travel
// through the subsystem's in-memory queue instead of a socket. Received datagrams are untrusted: the
// packets that carry them read in checked mode.
class NetConnection : public RyxBase {
  public:
    // IPv4 and UDP headers, counted with every datagram in the byte totals.
    static constexpr int DATAGRAM_OVERHEAD = 28;
    static constexpr double HISTORY_LENGTH = 10.0;
    static constexpr platform::SocketHandle INVALID_SOCKET = platform::INVALID_SOCKET_HANDLE;
    // Bytes asked of the system for the socket's receive buffer.
    static constexpr int RECEIVE_BUFFER_SIZE = 0x40000;
    static constexpr uint32_t GRAPH_COLOUR = 0xFFFFFF00;
    static constexpr uint32_t GRAPH_LABEL_COLOUR = 0xFFFFFFFF;
    static constexpr float MIN_GRAPH_VALUE = 0.001f;
    // The largest value reaches four fifths of the graph's height.
    static constexpr float GRAPH_HEADROOM = 1.25f;
    // Text flags of the scale's label (no offsets) and of the title (its bottom edge on the corner).
    static constexpr int TOP_LEFT_LABEL_FLAGS = 3;
    static constexpr int TITLE_LABEL_FLAGS = 0x22;

    // An emulated endpoint when the address is 127.0.0.1 and the network subsystem emulates the local
    // host; otherwise a non-blocking UDP socket bound to the address (fatal when that fails).
    explicit NetConnection(const NetAddress& address);
    ~NetConnection() override;

    // Sends the packet's bytes as one datagram.
    void sendRaw(Packet& packet, const NetAddress& to);
    // The next datagram in the receive packet (valid until the next call), or null.
    Packet* receiveRaw();
    // The next datagram after the loss and latency simulation, or null; a simulated loss moves on to the
    // datagram behind it. Unless it is the receive packet (isReceivePacket), the caller owns it.
    Packet* receive();
    bool isReceivePacket(const Packet* packet) const { return packet == &receivePacket; }
    // The record of the current second; finished records go into the totals.
    NetStats* getCurrentStats();
    // A graph of one counter over the history in the rectangle, outlined, with the newest finished
    // value, the scale's top and the title; nothing with fewer than two records.
    void renderStats(FontQuad* font, int32_t NetStats::*counter, const RectF& rect,
                     const std::u16string& title);
    // The graph's points, oldest record first, and the largest value (at least MIN_GRAPH_VALUE).
    std::vector<V3> statsGraphPoints(int32_t NetStats::*counter, const RectF& rect, float& largest) const;

    NetAddress address;
    // NetStats records, one per second, oldest first.
    BasicLink statsHistory;
    NetStats totals{0};
    double historyLength = HISTORY_LENGTH;
    bool bEmulated;
    Packet receivePacket{Packet::NETWORK, -1};
    // Datagrams held back by the latency simulation, each with its due time.
    BasicLink inQsimulated;
    double latency = 0;
    double jitter = 0;
    double lossRate = 0;
    platform::SocketHandle socket = INVALID_SOCKET;

  private:
    void openSocket();
    bool receiveDatagram(NetAddress& from, int& length);
    void countSent(int length);
    Packet* takeDueSimulated();
};
