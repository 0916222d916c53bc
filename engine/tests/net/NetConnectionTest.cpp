/*
 * Checks single connections below the host protocol: delivery by address, expiry, statistics,
 * simulated loss and latency, and binding of real sockets. Most tests use emulated connections,
 * whose datagrams pass through the engine's network object and not the system. Time is a counter
 * that the tests advance themselves, so nothing waits. A second fixture rebuilds the engine with
 * emulation turned off to run the same connection class on sockets.
 */
#include "core/ErrorManager.h"
#include "core/HeadlessRyx.h"
#include "io/FileManager.h"
#include "io/MemoryIniFile.h"
#include "net/NetConnection.h"
#include "net/RyxNetwork.h"
#include "support/TestSupport.h"
#include "util/StringUtils.h"

#include <ryx/platform/Clock.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Emulated connections on the local host, on an injected clock.
class NetConnectionTest : public ::testing::Test {
protected:
    // The clock is injected before the engine is built, so the engine never sees the real time. At
    // 1000 ticks per second, one step of the counter is a millisecond.
    NetConnectionTest() {
        platform::setCounterSource([this] { return counter; }, 1000);
        platform::setMillisecondSource([this] { return static_cast<uint32_t>(counter); });
        engine = std::make_unique<HeadlessRyx>();
    }
    // The engine goes first, while its clock still works. The sources are then cleared because
    // they refer to this object.
    ~NetConnectionTest() override {
        engine.reset();
        platform::setCounterSource(nullptr, 0);
        platform::setMillisecondSource(nullptr);
    }

    static NetAddress localhost() {
        NetAddress address;
        address.address = NetAddress::LOCALHOST;
        address.port = 0;
        return address;
    }
    // Sends straight to the other connection's address, with no peer, sequence number or header
    // involved.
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
    // Port 0 asks for a free port, and the emulation hands these out in rising order.
    EXPECT_EQ(second.address.port, first.address.port + 1);
    EXPECT_EQ(first.socket, NetConnection::INVALID_SOCKET);

    send(first, second, 100);
    EXPECT_EQ(first.receive(), nullptr);
    Packet* received = second.receive();
    ASSERT_NE(received, nullptr);
    // The returned packet is the connection's own receive buffer, so the caller must not delete
    // it.
    EXPECT_TRUE(second.isReceivePacket(received));
    EXPECT_TRUE(received->isChecked());
    EXPECT_EQ(received->getLength(), 100);
    EXPECT_EQ(received->peerAddress, first.address);
    EXPECT_EQ(second.receive(), nullptr);
    // The byte count includes 28 bytes per datagram on top of the payload; payloadOut leaves them
    // out.
    EXPECT_EQ(first.getCurrentStats()->bytesOut, 128);
    EXPECT_EQ(first.getCurrentStats()->payloadOut, 100);
    EXPECT_EQ(second.getCurrentStats()->packetsIn, 1);
}

TEST_F(NetConnectionTest, UnreadDatagramsExpireAfterOneSecond) {
    NetConnection first(localhost());
    NetConnection second(localhost());
    NetConnection reader(localhost());
    send(first, second, 8);
    // One millisecond past the limit. The call comes from a third connection, so expiry does not
    // depend on the addressee ever reading.
    counter += 1001;
    EXPECT_EQ(reader.receive(), nullptr);
    EXPECT_EQ((*engine)->pRyxNetwork->countEmulatedPackets(), 0);
}

TEST_F(NetConnectionTest, StatisticsKeepOneRecordPerSecondAndTotalTheFinishedOnes) {
    NetConnection connection(localhost());
    NetConnection peer(localhost());
    // Six sends, half a second apart, spread over three records. The totals hold the five sends of
    // the two finished records; the sixth is still in the running one.
    for (int step = 0; step < 6; ++step) {
        send(connection, peer, 10);
        counter += 500;
    }
    EXPECT_EQ(connection.statsHistory.countChildren(), 3);
    EXPECT_EQ(connection.totals.packetsOut, 5);
    // A long silence adds a single record, not one per second, and that record starts where the
    // previous one ended.
    counter += 30000;
    connection.getCurrentStats();
    EXPECT_EQ(connection.statsHistory.countChildren(), 4);
    EXPECT_EQ(static_cast<NetStats*>(connection.statsHistory.lastChild)->startTime,
              static_cast<NetStats*>(connection.statsHistory.lastChild->prev)->endTime);
}

}  // namespace

namespace {

// Connections on real sockets: the configuration turns the emulation off.
class RealSocketTest : public NetConnectionTest {
protected:
    // The base class has already built an engine, which is removed before its replacement is made.
    // The configuration has to be in place before the network object is created anew, as that is
    // when the emulation setting takes effect.
    RealSocketTest() {
        HeadlessStartup startup;
        startup.logPath = folder.wideFile("test.log");
        engine.reset();
        engine = std::make_unique<HeadlessRyx>(startup);
        writeWholeFile(folder.file("user.ini"), "[RyxNetwork]\r\nbEmulateLocalhost=No\r\n");
        (*engine)->pFileManager->bDiskOnly = true;
        (*engine)->pConfig = std::make_unique<MemoryIniFile>(folder.wideFile("user.ini"));
        (*engine)->pFileManager->bDiskOnly = false;
        (*engine)->pRyxNetwork = std::make_unique<RyxNetwork>();
    }
    std::string logText() const { return readWholeFile(folder.file("test.log")); }

    TemporaryFolder folder;
};

TEST_F(RealSocketTest, ConnectionsOnPortZeroBindAndExchangeDatagrams) {
    NetAddress any;
    any.setBoth(0, u"localhost");
    NetConnection first(any);
    NetConnection second(any);
    ASSERT_NE(first.socket, NetConnection::INVALID_SOCKET);
    // The address is updated with the port the system chose, so others can send to it.
    EXPECT_NE(first.address.port, 0);
    EXPECT_EQ(first.address.address, NetAddress::LOCALHOST);
    const std::string log = logText();
    EXPECT_NE(log.find("NetConnection::NetConnection(): Binding to address: 127.0.0.1:0."),
              std::string::npos);
    EXPECT_NE(log.find("NetConnection::NetConnection(): Bound to address: " +
                       wideToUtf8(first.address.toString()) + "."),
              std::string::npos);

    // With nothing waiting, the call returns at once and does not block; the last check shows that
    // this is not logged as a warning either.
    EXPECT_EQ(second.receive(), nullptr);
    send(first, second, 100);
    Packet* received = second.receive();
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->getLength(), 100);
    EXPECT_EQ(received->peerAddress, first.address);
    EXPECT_EQ(second.getCurrentStats()->bytesIn, 128);
    EXPECT_EQ(logText().find("WARNING"), std::string::npos);
}

TEST_F(RealSocketTest, ATakenPortIsAFatalBindError) {
    NetAddress any;
    any.setBoth(0, u"localhost");
    NetConnection first(any);
    ScopedFatalErrorCatcher catcher;
    try {
        // Uses the port that the first connection really got and not 0, which would have found
        // another free one.
        NetConnection second(first.address);
        // Reached only if the constructor returns, that is, if no fatal error was raised.
        FAIL();
    } catch (const FatalError& error) {
        const std::string text = wideToUtf8(error.message);
        EXPECT_NE(text.find("WSAEADDRINUSE"), std::string::npos);
        EXPECT_NE(text.find("bind(wsaSocket, address.getSockAddr(), sizeofSockAddr)"), std::string::npos);
    }
}

TEST_F(NetConnectionTest, WithLossRateOneEveryDatagramIsCountedLost) {
    NetConnection first(localhost());
    NetConnection second(localhost());
    // Loss is simulated on the receiving side, so the sender still counts its datagrams as sent.
    second.lossRate = 1;
    for (int i = 0; i < 3; ++i) {
        send(first, second, 10);
    }
    // One call takes in every waiting datagram: each is lost on its own.
    EXPECT_EQ(second.receive(), nullptr);
    EXPECT_EQ(second.getCurrentStats()->packetsLost, 3);
    // Lost datagrams count as arrived as well, so the two numbers overlap.
    EXPECT_EQ(second.getCurrentStats()->packetsIn, 3);
    second.lossRate = 0;
    send(first, second, 10);
    EXPECT_NE(second.receive(), nullptr);
}

TEST_F(NetConnectionTest, LatencyHoldsDatagramsUntilTheyAreDue) {
    NetConnection first(localhost());
    NetConnection second(localhost());
    second.latency = 0.1;
    send(first, second, 10);
    // This call already takes the datagram in, stamps it as not yet due and moves it to the
    // simulated queue, which the next check finds holding one packet.
    EXPECT_EQ(second.receive(), nullptr);
    EXPECT_EQ(second.inQsimulated.countChildren(), 1);
    counter += 100;
    // Latency is 0.1 seconds, so 100 ticks later it is due. A held packet is a separate object and
    // not the receive buffer, so here the caller has to free it.
    std::unique_ptr<Packet> held(second.receive());
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(second.isReceivePacket(held.get()));
    EXPECT_EQ(held->getLength(), 10);
    EXPECT_TRUE(held->isChecked());
}

}  // namespace
