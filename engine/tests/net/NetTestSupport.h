/*
 * Gives network tests a host that records its callbacks and a fixture that runs a headless engine
 * on clocks the test moves by hand. Tests can send bytes through a connection or hand them
 * straight to a host, and connectPair uses the first way to bring two hosts through the handshake.
 * Time stands still until advance is called.
 */
#pragma once
#include "core/HeadlessRyx.h"
#include "net/NetConnection.h"
#include "net/NetHost.h"
#include "net/Node.h"
#include "net/Packet.h"
#include "net/RyxNetwork.h"
#include "support/Bytes.h"
#include "support/TestSupport.h"
#include "util/Random.h"

#include <ryx/platform/Clock.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A host that keeps what it is told: the messages it processes, texts for the user, peers that come
// and go.
class RecordingHost : public NetHost {
  public:
    // The host is marked as owner of the connection, so pass one from newConnection, not a local
    // variable.
    RecordingHost(bool bServer, NetConnection* ownConnection, int players, std::u16string game = u"FVL",
                  double hostVersion = 1.11, std::u16string name = u"Player")
        : NetHost(2, bServer, std::move(game), hostVersion, std::move(name)) {
        connection = ownConnection;
        bOwnsConnection = true;
        maxPlayers = players;
    }

    void processPacket(Packet& message) override {
        // Copies the bytes, so a recorded message does not depend on the packet after the call.
        messages.emplace_back(message.data(), message.data() + message.getLength());
    }
    void onNetMessage(const std::u16string& text) override { netMessages.push_back(text); }
    // Keeps the name rather than the node, so the record stays readable after the peer is gone.
    void onConnect(Node* peer) override { connected.push_back(peer->playerName); }
    void onDisconnect(Node*) override { ++disconnects; }

    // Null while no peer is connected, which is what connectPair checks for.
    Node* firstPeer() const { return static_cast<Node*>(nodes.firstChild); }

    std::vector<Bytes> messages;
    std::vector<std::u16string> netMessages;
    std::vector<std::u16string> connected;
    int disconnects = 0;
};

// A headless engine on injected clocks, with a log file of its own.
class NetTest : public ::testing::Test {
  protected:
    static constexpr int64_t COUNTER_FREQUENCY = 1000000;

    NetTest() {
        // Both sources capture this and read the members at every call, so a change to them shows
        // at once. They are installed before the engine is created, so its startup already runs on
        // them.
        platform::setCounterSource([this] { return counter; }, COUNTER_FREQUENCY);
        platform::setMillisecondSource([this] { return milliseconds; });
        HeadlessStartup startup;
        startup.logPath = folder.wideFile("test.log");
        engine = std::make_unique<HeadlessRyx>(startup);
        // A fixed seed makes the random sequence the same in every run.
        seedRandomGenerator(1234);
    }
    ~NetTest() override {
        // The engine goes first, while the clocks still answer and the log folder still exists;
        // the sources refer to this fixture and must not outlive it.
        engine.reset();
        platform::setCounterSource(nullptr, 0);
        platform::setMillisecondSource(nullptr);
    }

    void advance(double seconds) {
        // Adding 0.5 rounds to the nearest unit, so seconds must not be negative. 0.25 adds 250000
        // counts and 250 milliseconds. Each call rounds by itself: 0.0004 adds 400 counts but no
        // millisecond, however often it is repeated.
        counter += static_cast<int64_t>(seconds * COUNTER_FREQUENCY + 0.5);
        milliseconds += static_cast<uint32_t>(seconds * 1000 + 0.5);
    }
    std::string logText() const { return readWholeFile(folder.file("test.log")); }

    static NetAddress localhost(uint16_t port = 0) {
        NetAddress address;
        address.address = NetAddress::LOCALHOST;
        address.port = port;
        return address;
    }
    static NetConnection* newConnection() { return new NetConnection(localhost()); }

    static Bytes bytesOf(const Packet& packet) {
        return Bytes(packet.data(), packet.data() + packet.getLength());
    }

    // The connect request a client writes: marker, command 0, game id, version, player name.
    static Bytes connectRequest(const std::u16string& gameId, double version, const std::u16string& name) {
        Packet request(Packet::NETWORK, 256);
        uint32_t marker = NetHost::OUT_OF_BAND_MARKER;
        uint32_t command = NetHost::CONNECT_REQUEST;
        std::u16string id = gameId;
        std::u16string player = name;
        request.doDWORD(marker);
        request.doDWORD(command);
        request.doUString(id);
        request.doFloat(version);
        request.doUString(player);
        return bytesOf(request);
    }
    static void sendBytes(NetConnection& from, const Bytes& bytes, const NetAddress& to) {
        Packet datagram(Packet::NETWORK, static_cast<int>(bytes.size()));
        datagram.writeBytes(bytes.data(), static_cast<int>(bytes.size()));
        from.sendRaw(datagram, to);
    }
    // Hands the bytes to the host as a datagram from the address.
    static void deliver(NetHost& host, const Bytes& bytes, const NetAddress& from) {
        Packet datagram(Packet::NETWORK, static_cast<int>(bytes.size()));
        datagram.loadReceived(bytes.data(), static_cast<int>(bytes.size()), true);
        // No socket is involved here, so the sender's address has to be filled in by hand.
        datagram.peerAddress = from;
        host.serviceInPacket(datagram);
    }

    // A server and a client host that completed the handshake.
    void connectPair(RecordingHost& server, RecordingHost& client, const std::u16string& name = u"Ann") {
        // The request is written by hand, with the game and version that RecordingHost uses by
        // default; name goes into the request only and leaves the client host's own name as it
        // was. The server must be serviced first, because the client has no answer to read until
        // then. A failed ASSERT leaves just this helper, so a caller that needs the peers should
        // check HasFatalFailure.
        sendBytes(*client.connection, connectRequest(u"FVL", 1.11, name), server.connection->address);
        server.service();
        client.service();
        ASSERT_NE(server.firstPeer(), nullptr);
        ASSERT_NE(client.firstPeer(), nullptr);
    }

    TemporaryFolder folder;
    int64_t counter = 1000;
    uint32_t milliseconds = 0;
    std::unique_ptr<HeadlessRyx> engine;
};
