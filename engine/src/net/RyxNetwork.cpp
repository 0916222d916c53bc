/*
 * Ties socket startup and cleanup to the object's lifetime and passes local datagrams through an
 * in-memory queue. Sending appends a timestamped packet; receiving first expires old packets, then
 * takes the first one addressed to the caller. Expiry runs only as part of a receive, so without
 * receives the queue keeps its packets until they are flushed.
 */
#include "net/RyxNetwork.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "io/MemoryIniFile.h"
#include "net/EmulatedPacket.h"
#include "net/NetClock.h"

#include <ryx/platform/Winsock.h>

#include <cstring>

RuntimeClass RyxNetwork::classRecord(u"RyxNetwork", &RyxNetwork::classRecord, nullptr);

ReplicationRole* RyxNetwork::role = nullptr;

namespace {} // namespace

RyxNetwork::RyxNetwork() {
    RYX_LOG(u"Starting...");
    startSockets();
    // Without a configuration the member's initial value, true, stands.
    if (ryx->pConfig) {
        bEmulateLocalhost = ryx->pConfig->boolSetting(classRecord.name, u"bEmulateLocalhost", true);
    }
    RYX_LOG(u"Done.");
}

RyxNetwork::~RyxNetwork() {
    RYX_LOG(u"Cleaning up...");
    platform::cleanupSockets();
    RYX_LOG(u"Done.");
}

void RyxNetwork::startSockets() {
    const uint16_t versionRequested = platform::WINSOCK_VERSION_1_1;
    uint16_t obtainedVersion = 0;
    if (platform::startSockets(versionRequested, obtainedVersion) != 0) {
        raiseAssertionFailure(u"Assertion failed.", "WSAStartup(versionRequested, &wsaData) == 0",
                              u"RyxNetwork::RyxNetwork", __FILE__, __LINE__);
    }
    // The low byte is the major version and the high byte the minor, so 0x0101 passes and 0x0202
    // is fatal.
    const bool bVersion11 = (obtainedVersion & 0xff) == 1 && obtainedVersion >> 8 == 1;
    if (!bVersion11) {
        raiseAssertionFailure(u"Assertion failed.",
                              "LOBYTE(wsaData.wVersion) == 1 && HIBYTE(wsaData.wVersion) == 1",
                              u"RyxNetwork::RyxNetwork", __FILE__, __LINE__);
    }
}

std::u16string RyxNetwork::getWSAErrorString(int code) {
    if (const char16_t* name = platform::wsaErrorName(code)) {
        return name;
    }
    RYX_LOG(u"Unknown WSA error: %08x", code);
    return u"";
}

void RyxNetwork::queueEmulatedPacket(const uint8_t* bytes, int length, const NetAddress& from,
                                     const NetAddress& to) {
    // A length of zero passes: an empty datagram is queued like any other.
    RYX_ASSERT(length >= 0);
    emulatedQueue.addChild(new EmulatedPacket(bytes, length, from, to, netNow()));
}

bool RyxNetwork::receiveEmulatedPacket(NetAddress& from, uint8_t* buffer, int capacity, int& length,
                                       const NetAddress& own) {
    dropExpiredPackets();
    for (BasicLink *node = emulatedQueue.firstChild, *next = nullptr; node; node = next) {
        // The successor is read before the node can be deleted; afterwards its link would be freed
        // memory.
        next = node->next;
        auto* packet = static_cast<EmulatedPacket*>(node);
        if (!packet->to.sameEndpoint(own)) {
            continue;
        }
        // An oversize packet leaves the outputs untouched and the search continues: with capacity
        // 512 and packets of 600 and 100 bytes waiting, the first is deleted and the second
        // returned.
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

// Matches the destination only, so datagrams sent from this address to others stay queued.
void RyxNetwork::flushEmulatedPackets(const NetAddress& address) {
    for (BasicLink *node = emulatedQueue.firstChild, *next = nullptr; node; node = next) {
        next = node->next;
        if (static_cast<EmulatedPacket*>(node)->to.sameEndpoint(address)) {
            delete node;
        }
    }
    RYX_LOG(u"Flushed packets for %s, queue length is now %d.", address.toString(), countEmulatedPackets());
}

void RyxNetwork::dropExpiredPackets() {
    const double time = netNow();
    for (BasicLink *node = emulatedQueue.firstChild, *next = nullptr; node; node = next) {
        next = node->next;
        // The comparison is strict: with a lifetime of 1.0, a packet stamped 10.0 survives at 11.0
        // and goes at 11.5.
        if (static_cast<EmulatedPacket*>(node)->time + EMULATED_PACKET_LIFETIME < time) {
            delete node;
        }
    }
}
