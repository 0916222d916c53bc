/*
 * Sends datagrams between emulated NetConnection objects and checks who receives them, when unread
 * ones vanish and how traffic is counted. Time is a counter the tests move by hand, at 1000 counts
 * per second, so one count is a millisecond. The fixture installs that clock before it starts the
 * engine and takes the engine down before it removes the clock.
 */
#include "HeadlessRyx.h"
#include "NetConnection.h"
#include "RyxNetwork.h"
#include "TestSupport.h"

#include <ryx/platform/Clock.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Emulated connections on the local host, on an injected clock.
class NetConnectionTest : public ::testing::Test {
protected:
    NetConnectionTest() {
        platform::setCounterSource([this] { return counter; }, 1000);
        platform::setMillisecondSource([this] { return static_cast<uint32_t>(counter); });
        engine = std::make_unique<HeadlessRyx>();
    }
    ~NetConnectionTest() override {
        engine.reset();
        platform::setCounterSource(nullptr, 0);
        platform::setMillisecondSource(nullptr);
    }

    static NetAddress localhost() {
        NetAddress address;
        address.address = NetAddress::LOCALHOST;
        // With port 0 the connections still end up on ports of their own, consecutive in order of
        // creation.
        address.port = 0;
        return address;
    }
    static void send(NetConnection& from, const NetConnection& to, int length) {
        Packet datagram(Packet::NETWORK, length);
        const std::string bytes(static_cast<size_t>(length), 'd');
        datagram.writeBytes(bytes.data(), length);
        from.sendRaw(datagram, to.address);
    }

    int64_t counter = 5000;
    std::unique_ptr<HeadlessRyx> engine;
};

TEST_F(NetConnectionTest, EmulatedDatagramsReachTheAddressedConnection) {
    NetConnection first(localhost());
    NetConnection second(localhost());
    EXPECT_EQ(second.address.port, first.address.port + 1);
    EXPECT_EQ(first.socket, NetConnection::INVALID_SOCKET);

    send(first, second, 100);
    EXPECT_EQ(first.receive(), nullptr);
    Packet* received = second.receive();
    ASSERT_NE(received, nullptr);
    EXPECT_TRUE(second.isReceivePacket(received));
    EXPECT_TRUE(received->isChecked());
    EXPECT_EQ(received->getLength(), 100);
    EXPECT_EQ(received->peerAddress, first.address);
    // A datagram is handed over once, so a second read finds nothing.
    EXPECT_EQ(second.receive(), nullptr);
    // Each datagram is charged 28 bytes on top of its payload: 100 + 28 = 128.
    EXPECT_EQ(first.getCurrentStats()->bytesOut, 128);
    EXPECT_EQ(first.getCurrentStats()->payloadOut, 100);
    EXPECT_EQ(second.getCurrentStats()->packetsIn, 1);
}

TEST_F(NetConnectionTest, UnreadDatagramsExpireAfterOneSecond) {
    NetConnection first(localhost());
    NetConnection second(localhost());
    NetConnection reader(localhost());
    send(first, second, 8);
    counter += 1001;
    // The datagram was meant for second, which never reads it; after an empty read by a third
    // connection it is gone from the engine's count.
    EXPECT_EQ(reader.receive(), nullptr);
    EXPECT_EQ((*engine)->pRyxNetwork->countEmulatedPackets(), 0);
}

TEST_F(NetConnectionTest, StatisticsKeepOneRecordPerSecondAndTotalTheFinishedOnes) {
    NetConnection connection(localhost());
    NetConnection peer(localhost());
    // Sends fall at 0, 500, 1000, 1500, 2000 and 2500 ms. A send exactly on a record's end still
    // belongs to it, which gives 3, 2 and 1 packets: three records, of which the finished two
    // total 5.
    for (int step = 0; step < 6; ++step) {
        send(connection, peer, 10);
        counter += 500;
    }
    EXPECT_EQ(connection.statsHistory.countChildren(), 3);
    EXPECT_EQ(connection.totals.packetsOut, 5);
    // A silence of 30 seconds adds one record, not thirty, and it starts where the previous one
    // ended.
    counter += 30000;
    connection.getCurrentStats();
    EXPECT_EQ(connection.statsHistory.countChildren(), 4);
    EXPECT_EQ(static_cast<NetStats*>(connection.statsHistory.lastChild)->startTime,
              static_cast<NetStats*>(connection.statsHistory.lastChild->prev)->endTime);
}

}  // namespace
