#pragma once
#include "net/NetAddress.h"
#include "object/BasicLink.h"
#include "object/RuntimeClass.h"

#include <cstdint>
#include <string>

class ReplicationRole;

// The engine's network service: holds the current role (THEROLE) and carries the emulated local
// connection, whose datagrams travel through an in-memory queue instead of sockets.
class RyxNetwork {
    RYX_DECLARE_ROOT_CLASS()

public:
    // Emulated datagrams that nobody received within this many seconds are dropped.
    static constexpr double EMULATED_PACKET_LIFETIME = 1.0;

    // Starts the sockets (version 1.1) and reads "bEmulateLocalhost" from the user configuration,
    // writing the default when it is missing.
    RyxNetwork();
    RyxNetwork(const RyxNetwork&) = delete;
    RyxNetwork& operator=(const RyxNetwork&) = delete;
    virtual ~RyxNetwork();

    // Appends a copy of the datagram, stamped with the current time.
    void queueEmulatedPacket(const uint8_t* bytes, int length, const NetAddress& from, const NetAddress& to);
    // Copies out the oldest datagram addressed to own, after dropping the expired ones; false when
    // none waits. A datagram longer than the buffer is dropped, as a socket would cut it.
    bool receiveEmulatedPacket(NetAddress& from, uint8_t* buffer, int capacity, int& length,
                               const NetAddress& own);
    // Drops every queued datagram addressed to the address (an emulated connection that ends).
    void flushEmulatedPackets(const NetAddress& address);
    // The port of the next emulated connection; ports are never reused within a run.
    uint16_t takeEmulatedPort() { return nextEmulatedPort++; }
    int countEmulatedPackets() const { return emulatedQueue.countChildren(); }

    // The Winsock name of an error code ("WSAEWOULDBLOCK"); a code without a name is logged and gives
    // the empty string.
    static std::u16string getWSAErrorString(int code);

    // THEROLE: the current role, named from its construction on, by each tick and render for their
    // duration and by a server's level start. One network subsystem per program holds it.
    static ReplicationRole* role;

    bool bEmulateLocalhost = true;
    uint16_t nextEmulatedPort = 1;
    // EmulatedPackets in flight, oldest first.
    BasicLink emulatedQueue;

private:
    // WSAStartup for version 1.1; a failure or another version is fatal.
    void startSockets();
    void dropExpiredPackets();
};
