/*
 * Holds packets in an in-memory queue instead of sending them over a socket. Queueing stamps each
 * packet with the engine time, and a receiver then asks for packets addressed to its own endpoint.
 * Receiving first drops what has outlived its lifetime, so the time keeper must exist before any
 * packet is queued or received.
 */
#include "RyxNetwork.h"

#include "EmulatedPacket.h"
#include "ErrorManager.h"
#include "Logger.h"
#include "MemoryIniFile.h"
#include "Ryx.h"
#include "TimeKeeper.h"

#include <cstring>

RuntimeClass RyxNetwork::classRecord(u"RyxNetwork", &RyxNetwork::classRecord, nullptr);

ReplicationRole* RyxNetwork::role = nullptr;

namespace {

double now() { return ryx->pTimeKeeper->getTime(); }

// Address and port must both match, so two endpoints on one host stay apart.
bool sameEndpoint(const NetAddress& a, const NetAddress& b) {
    return a.address == b.address && a.port == b.port;
}

}  // namespace

RyxNetwork::RyxNetwork() {
    RYX_LOG(u"Starting...");
    if (ryx->pConfig) {
        // Without a configuration the member keeps its initial value.
        bEmulateLocalhost = ryx->pConfig->boolSetting(classRecord.name, u"bEmulateLocalhost", true);
    }
    RYX_LOG(u"Done.");
}

RyxNetwork::~RyxNetwork() {
    RYX_LOG(u"Cleaning up...");
    RYX_LOG(u"Done.");
}

void RyxNetwork::queueEmulatedPacket(const uint8_t* bytes, int length, const NetAddress& from,
                                     const NetAddress& to) {
    RYX_ASSERT(length >= 0);
    emulatedQueue.addChild(new EmulatedPacket(bytes, length, from, to, now()));
}

bool RyxNetwork::receiveEmulatedPacket(NetAddress& from, uint8_t* buffer, int capacity, int& length,
                                       const NetAddress& own) {
    dropExpiredPackets();
    for (BasicLink *node = emulatedQueue.firstChild, *next = nullptr; node; node = next) {
        // Taken before the body runs, because the node may be deleted in it.
        next = node->next;
        auto* packet = static_cast<EmulatedPacket*>(node);
        if (!sameEndpoint(packet->to, own)) {
            continue;
        }
        // A packet too large for the buffer is deleted and the search goes on. With capacity 100
        // and queued lengths 150 and 40, the first is lost and the second returned. The output
        // arguments are written only when the result is true.
        const bool bFits = packet->length <= capacity;
        if (bFits) {
            from = packet->from;
            length = packet->length;
            std::memcpy(buffer, packet->data.get(), static_cast<size_t>(packet->length));
        }
        delete packet;
        if (bFits) {
            return true;
        }
    }
    return false;
}

void RyxNetwork::flushEmulatedPackets(const NetAddress& address) {
    for (BasicLink *node = emulatedQueue.firstChild, *next = nullptr; node; node = next) {
        next = node->next;
        if (sameEndpoint(static_cast<EmulatedPacket*>(node)->to, address)) {
            delete node;
        }
    }
    RYX_LOG(u"Flushed packets for %s, queue length is now %d.", address.toString(), countEmulatedPackets());
}

void RyxNetwork::dropExpiredPackets() {
    const double time = now();
    for (BasicLink *node = emulatedQueue.firstChild, *next = nullptr; node; node = next) {
        next = node->next;
        // The comparison is strict, so a packet exactly as old as the lifetime is still delivered.
        if (static_cast<EmulatedPacket*>(node)->time + EMULATED_PACKET_LIFETIME < time) {
            delete node;
        }
    }
}
