/*
 * Sends and receives datagrams through either a UDP socket or the network subsystem's emulated
 * queue, a choice made once in the constructor. Incoming data passes from receiveDatagram to
 * receiveRaw, which fills the one shared receive packet, and then to receive, which may drop it or
 * hold it back in inQsimulated until it is due. Both directions count into the current statistics
 * record, which getCurrentStats replaces as time passes. The graph methods draw that history.
 */
#include "net/NetConnection.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "net/NetClock.h"
#include "net/RyxNetwork.h"
#include "render/RectF.h"
#include "render/Vertex.h"
#include "render/VertexBuffer.h"
#include "text/FontQuad.h"
#include "text/TextFlags.h"
#include "util/Random.h"
#include "util/StringUtils.h"

#include <algorithm>

namespace {

// A failed socket set-up step: the call's text and the Winsock error's name.
[[noreturn]] void failSetUp(const char* statement, int code) {
    // The constructor is named in the report although the steps run in openSocket, as in that
    // method's log lines.
    raiseAssertionFailure(RyxNetwork::getWSAErrorString(code), statement, u"NetConnection::NetConnection",
                          __FILE__, __LINE__);
}

} // namespace

NetConnection::NetConnection(const NetAddress& address)
    : address(address),
      bEmulated(address.address == NetAddress::LOCALHOST && ryx->pRyxNetwork->bEmulateLocalhost) {
    if (bEmulated) {
        // The parameter hides the member of the same name, so this-> is needed to change the
        // stored address.
        this->address.port = ryx->pRyxNetwork->takeEmulatedPort();
        RYX_LOG(u"Creating emulated localhost connection: %s.", this->address.toString());
    } else {
        openSocket();
    }
    RYX_LOG(u"Done.");
}

void NetConnection::openSocket() {
    if (int code = platform::openUdpSocket(socket); code != 0) {
        failSetUp("SOCKET_ERROR", code);
    }
    // Receiving is done by polling until nothing is left; on a blocking socket the last poll would
    // stall the caller.
    if (int code = platform::setNonBlocking(socket, true); code != 0) {
        failSetUp("ioctlsocket(wsaSocket, FIONBIO, &nonBlocking)", code);
    }
    if (int code = platform::setReceiveBufferSize(socket, RECEIVE_BUFFER_SIZE); code != 0) {
        failSetUp("setsockopt(wsaSocket, SOL_SOCKET, SO_RCVBUF, (char*)&receiveBufferSize, sizeof(int))",
                  code);
    }
    if (int code = platform::setBroadcast(socket, true); code != 0) {
        failSetUp("setsockopt(wsaSocket, SOL_SOCKET, SO_BROADCAST, (char*)&allowBroadcasting, sizeof(int))",
                  code);
    }
    RYX_LOG_AS(u"NetConnection::NetConnection", u"Binding to address: %s.", address.toString());
    if (int code = platform::bindSocket(socket, address.getSockAddr()); code != 0) {
        failSetUp("bind(wsaSocket, address.getSockAddr(), sizeofSockAddr)", code);
    }
    // Binding to port 0 lets the system choose a port, so the real one is read back into address.
    platform::SocketAddress bound;
    if (platform::getSocketName(socket, bound) == 0) {
        address.setSockAddr(bound);
    }
    RYX_LOG_AS(u"NetConnection::NetConnection", u"Bound to address: %s.", address.toString());
}

NetConnection::~NetConnection() {
    if (bEmulated) {
        ryx->pRyxNetwork->flushEmulatedPackets(address);
    } else {
        // An emulated connection opened no socket, so only this branch has one to close.
        platform::closeSocket(socket);
    }
}

void NetConnection::sendRaw(Packet& packet, const NetAddress& to) {
    // The time is stamped on the caller's packet, which is why the packet is not const.
    packet.time = netNow();
    const int length = packet.getLength();
    if (bEmulated) {
        ryx->pRyxNetwork->queueEmulatedPacket(packet.data(), length, address, to);
    } else if (int code = platform::sendTo(socket, packet.data(), length, to.getSockAddr()); code != 0) {
        RYX_LOG(u"WARNING: sendto() failed with error %s.", RyxNetwork::getWSAErrorString(code));
    }
    countSent(length);
}

void NetConnection::countSent(int length) {
    NetStats* stats = getCurrentStats();
    ++stats->packetsOut;
    // A payload of 100 bytes adds 128 here but 100 to payloadOut.
    stats->bytesOut += length + DATAGRAM_OVERHEAD;
    stats->payloadOut += length;
}

bool NetConnection::receiveDatagram(NetAddress& from, int& length) {
    if (bEmulated) {
        return ryx->pRyxNetwork->receiveEmulatedPacket(from, receivePacket.pStart.get(),
                                                       receivePacket.capacity, length, address);
    }
    platform::SocketAddress sender;
    const int code =
        platform::receiveFrom(socket, receivePacket.pStart.get(), receivePacket.capacity, length, sender);
    if (code == 0) {
        from.setSockAddr(sender);
        return true;
    }
    // The first code only means that no datagram is waiting. The second, on a UDP socket, reports
    // that an earlier send reached a port nobody listens on. Both are normal here and would flood
    // the log.
    if (code != platform::WSAEWOULDBLOCK && code != platform::WSAECONNRESET) {
        RYX_LOG_AS(u"NetConnection::receiveRaw", u"WARNING: recvfrom() failed with error %s.",
                   RyxNetwork::getWSAErrorString(code));
    }
    return false;
}

Packet* NetConnection::receiveRaw() {
    receivePacket.reset();
    receivePacket.bWriting = false;
    NetAddress from;
    int length = 0;
    if (!receiveDatagram(from, length)) {
        return nullptr;
    }
    // The datagram was put straight into the buffer, bypassing the packet's own methods, so its
    // length has to be set by hand.
    receivePacket.length = length;
    receivePacket.setChecked(true);
    receivePacket.peerAddress = from;
    receivePacket.time = netNow();
    NetStats* stats = getCurrentStats();
    ++stats->packetsIn;
    stats->bytesIn += length + DATAGRAM_OVERHEAD;
    stats->payloadIn += length;
    return &receivePacket;
}

Packet* NetConnection::receive() {
    while (Packet* datagram = receiveRaw()) {
        const double r = randomFraction();
        // A dropped datagram still counts as received, because receiveRaw has already counted it.
        if (lossRate > r) {
            // Each datagram is lost on its own: the ones behind it are still taken in now.
            ++getCurrentStats()->packetsLost;
            continue;
        }
        // Without delay the receive packet itself is handed out and the loop stops. Packets still
        // held from an earlier latency setting are looked at only once no datagram is waiting.
        if (latency == 0 && jitter == 0) {
            return datagram;
        }
        // The contents must leave the receive packet, since the next pass of the loop resets it.
        // With latency 0.1, jitter 0.05 and a fraction of 0.5, a datagram that came at 2.0 is due
        // at 2.125.
        std::unique_ptr<Packet> held = datagram->extractPacket(datagram->getLength());
        held->time = datagram->time + latency + jitter * randomFraction();
        inQsimulated.addChild(held.release());
    }
    return takeDueSimulated();
}

Packet* NetConnection::takeDueSimulated() {
    const double time = netNow();
    // The list is searched in its own order, not by due time, so jitter can reorder packets: if
    // the first is due at 2.14 and the second at 2.11, a call at 2.12 returns the second. The
    // packet leaves the list here and belongs to the caller.
    for (BasicLink* node = inQsimulated.firstChild; node; node = node->next) {
        auto* packet = static_cast<Packet*>(node);
        if (packet->time <= time) {
            inQsimulated.removeChild(packet);
            return packet;
        }
    }
    return nullptr;
}

NetStats* NetConnection::getCurrentStats() {
    const double time = netNow();
    auto* newest = static_cast<NetStats*>(statsHistory.lastChild);
    if (!newest) {
        return static_cast<NetStats*>(statsHistory.addChild(new NetStats(time)));
    }
    if (time <= newest->endTime) {
        return newest;
    }
    // A record enters the totals when it is closed, not when it is dropped, so deleting old
    // history takes nothing from them. The record in progress is not in the totals yet.
    totals.accumulate(*newest);
    // Starts where the last record ended rather than at the present time, so the records join
    // without a gap.
    auto* added = static_cast<NetStats*>(statsHistory.addChild(new NetStats(newest->endTime)));
    auto* oldest = static_cast<NetStats*>(statsHistory.firstChild);
    // One deletion is enough to balance the one record added. With a history of 10 seconds and a
    // new record ending at 21, an oldest record that started at 10 goes, while one that started at
    // 11 stays.
    if (oldest->startTime < added->endTime - historyLength) {
        delete oldest;
    }
    return added;
}

std::vector<V3> NetConnection::statsGraphPoints(int32_t NetStats::*counter, const RectF& rect,
                                                float& largest) const {
    // Starting above zero keeps the division by the scale valid when all values are 0.
    largest = MIN_GRAPH_VALUE;
    std::vector<float> values;
    for (const BasicLink* node = statsHistory.firstChild; node; node = node->next) {
        values.push_back(static_cast<float>(static_cast<const NetStats*>(node)->*counter));
        largest = std::max(largest, values.back());
    }
    std::vector<V3> points;
    // A single value would make last 0 and the horizontal step a division by zero.
    if (values.size() < 2) {
        return points;
    }
    const float scale = largest * GRAPH_HEADROOM;
    const auto last = static_cast<float>(values.size() - 1);
    for (size_t i = 0; i < values.size(); ++i) {
        // With a largest value of 80 the scale is 100, so between bottom 200 and top 100 that
        // value lies at 120. Of five values, the second lies a quarter of the way across.
        points.emplace_back(rect.left + (rect.right - rect.left) * static_cast<float>(i) / last,
                            rect.bottom + (rect.top - rect.bottom) * values[i] / scale, 0.0f);
    }
    return points;
}

void NetConnection::renderStats(FontQuad* font, int32_t NetStats::*counter, const RectF& rect,
                                const std::u16string& title) {
    float largest = 0;
    const std::vector<V3> points = statsGraphPoints(counter, rect, largest);
    // Points exist only for two or more records, which the use of the last but one record and
    // point below depends on.
    if (points.empty()) {
        return;
    }
    rect.drawRectOutline(GRAPH_COLOUR);
    std::vector<Vertex> strip;
    for (const V3& point : points) {
        strip.push_back({point.x, point.y, point.z, GRAPH_COLOUR, 0.0f, 0.0f});
    }
    VertexBuffer::drawUntexturedOnce(strip, PRIMITIVE_LINESTRIP);
    // The newest finished record is the one before the current second's.
    const auto* finished = static_cast<const NetStats*>(statsHistory.lastChild->prev);
    // Points and records run in parallel, so the last but one point belongs to the finished record
    // and its label is placed there.
    const V3& finishedPoint = points[points.size() - 2];
    font->drawText(finishedPoint.x, finishedPoint.y, finishedPoint.z, GRAPH_LABEL_COLOUR,
                   TextFlags::RIGHT | TextFlags::BOTTOM, formatString(u"%d", finished->*counter));
    font->drawText(rect.left, rect.top, 0, GRAPH_LABEL_COLOUR, TOP_LEFT_LABEL_FLAGS,
                   formatString(u"%d", static_cast<int32_t>(largest)));
    font->drawText(rect.left, rect.bottom, 0, GRAPH_LABEL_COLOUR, TITLE_LABEL_FLAGS, title);
}
