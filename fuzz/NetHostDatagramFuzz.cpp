#include "FuzzSupport.h"
#include "core/HeadlessRyx.h"
#include "net/NetAddress.h"
#include "net/NetConnection.h"
#include "net/NetHost.h"
#include "net/Node.h"
#include "net/Packet.h"
#include "net/RyxNetwork.h"

#include <cstddef>
#include <cstdint>

// A host receives one datagram: byte 0 chooses a server or a client host and whether the datagram
// comes from the host's peer or from a stranger, the rest is the datagram. Whatever the bytes, reading
// never takes the fatal path and never touches memory outside the datagram; what a peer leaves behind
// stays within the peer's bounds and is freed with it.

namespace {

constexpr int32_t PEER_ID = 0x01020304;
constexpr uint16_t PEER_PORT = 40000;
constexpr uint16_t STRANGER_PORT = 40001;

// Keeps the complete messages it is handed, by count only.
class FuzzHost : public NetHost {
public:
    explicit FuzzHost(bool bServer) : NetHost(2, bServer, u"FVL", 1.11, u"Fuzz") {
        NetAddress local;
        local.setBoth(0, u"localhost");
        connection = new NetConnection(local);
        bOwnsConnection = true;
        maxPlayers = bServer ? 4 : 1;
        hostUID = 0x0a0b0c0d;
    }
    void processPacket(Packet& message) override { messageBytes += message.getLength(); }

    int64_t messageBytes = 0;
};

struct Setup {
    Setup() { installThrowingFatalErrorSink(); }
    HeadlessRyx engine;
    FuzzHost hosts[2] = {FuzzHost(true), FuzzHost(false)};
};

NetAddress addressWithPort(uint16_t port) {
    NetAddress address;
    address.address = NetAddress::LOCALHOST;
    address.port = port;
    return address;
}

// The host's one known peer.
void addPeer(FuzzHost& host) {
    auto* peer = static_cast<Node*>(host.nodes.addChild(new Node));
    peer->nodeUID = PEER_ID;
    peer->address = addressWithPort(PEER_PORT);
}

// Every input starts from the same state: the peers and waiting messages of the last one go.
void forgetPeers(FuzzHost& host) {
    while (host.nodes.firstChild) {
        host.disconnectNode(static_cast<Node*>(host.nodes.firstChild), false);
    }
    host.inQready.deleteAllChildren();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size < 1 || size > 0x10000) {
        return 0;
    }
    FuzzHost& host = setup.hosts[data[0] & 1];
    addPeer(host);
    const int count = static_cast<int>(size - 1);
    Packet datagram(Packet::NETWORK, count);
    datagram.loadReceived(data + 1, count, true);
    datagram.peerAddress = addressWithPort(data[0] & 2 ? STRANGER_PORT : PEER_PORT);
    try {
        host.serviceInPacket(datagram);
    } catch (const FatalError&) {
        // A datagram must never take the fatal path.
        __builtin_trap();
    }
    forgetPeers(host);
    setup.engine->pRyxNetwork->emulatedQueue.deleteAllChildren();
    return 0;
}
