/*
 * Carries datagrams between emulated localhost endpoints through queues held by the engine's
 * network object, and counts the traffic. On the way in, receive can drop packets or hold them
 * back to imitate a poor line. Both directions book their bytes in the current statistics period,
 * which getCurrentStats opens and closes as time passes.
 */
#include "NetConnection.h"

#include "ErrorManager.h"
#include "Logger.h"
#include "Random.h"
#include "Ryx.h"
#include "RyxNetwork.h"
#include "TimeKeeper.h"

namespace {
double now() { return ryx->pTimeKeeper->getTime(); }
}  // namespace

// The given port is replaced by one from the network object, which gives this endpoint its own
// address in the emulated queues. The network object must therefore exist first.
NetConnection::NetConnection(const NetAddress& address)
    : address(address),
      bEmulated(address.address == NetAddress::LOCALHOST && ryx->pRyxNetwork->bEmulateLocalhost) {
    // This build carries emulated connections only.
    RYX_ASSERT(bEmulated);
    this->address.port = ryx->pRyxNetwork->takeEmulatedPort();
    RYX_LOG(u"Creating emulated localhost connection: %s.", this->address.toString());
    RYX_LOG(u"Done.");
}

NetConnection::~NetConnection() {
    if (bEmulated) {
        ryx->pRyxNetwork->flushEmulatedPackets(address);
    }
}

void NetConnection::sendRaw(Packet& packet, const NetAddress& to) {
    packet.time = now();
    const int length = packet.getLength();
    ryx->pRyxNetwork->queueEmulatedPacket(packet.data(), length, address, to);
    NetStats* stats = getCurrentStats();
    ++stats->packetsOut;
    stats->bytesOut += length + DATAGRAM_OVERHEAD;
    stats->payloadOut += length;
}

bool NetConnection::receiveDatagram(NetAddress& from, int& length) {
    return ryx->pRyxNetwork->receiveEmulatedPacket(from, receivePacket.pStart.get(), receivePacket.capacity,
                                                length, address);
}

// Returns the connection's one reusable packet, so its contents last only until the next call.
// Turning bWriting off makes the packet's field methods read the received bytes.
Packet* NetConnection::receiveRaw() {
    receivePacket.reset();
    receivePacket.bWriting = false;
    NetAddress from;
    int length = 0;
    if (!receiveDatagram(from, length)) {
        return nullptr;
    }
    receivePacket.length = length;
    receivePacket.setChecked(true);
    receivePacket.peerAddress = from;
    receivePacket.time = now();
    NetStats* stats = getCurrentStats();
    ++stats->packetsIn;
    stats->bytesIn += length + DATAGRAM_OVERHEAD;
    stats->payloadIn += length;
    return &receivePacket;
}

Packet* NetConnection::receive() {
    while (Packet* datagram = receiveRaw()) {
        const double r = randomFraction();
        if (lossRate > r) {
            ++getCurrentStats()->packetsLost;
            return nullptr;
        }
        if (latency == 0 && jitter == 0) {
            return datagram;
        }
        // The shared receive packet is overwritten by the next datagram, so a delayed one needs
        // its own copy. With latency 0.1, jitter 0.05 and a random fraction of 0.5, a datagram
        // from time 10.0 becomes due at 10.125.
        std::unique_ptr<Packet> held = datagram->extractPacket(datagram->getLength());
        held->time = datagram->time + latency + jitter * randomFraction();
        inQsimulated.addChild(held.release());
    }
    return takeDueSimulated();
}

Packet* NetConnection::takeDueSimulated() {
    const double time = now();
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
    const double time = now();
    auto* newest = static_cast<NetStats*>(statsHistory.lastChild);
    if (!newest) {
        return static_cast<NetStats*>(statsHistory.addChild(new NetStats(time)));
    }
    if (time <= newest->endTime) {
        return newest;
    }
    // A period enters the totals only when it closes, so the totals leave out the running one. The
    // new period begins where the last ended, which leaves no gap between them.
    totals.accumulate(*newest);
    auto* added = static_cast<NetStats*>(statsHistory.addChild(new NetStats(newest->endTime)));
    auto* oldest = static_cast<NetStats*>(statsHistory.firstChild);
    if (oldest->startTime < added->endTime - historyLength) {
        delete oldest;
    }
    return added;
}
