/*
 * Checks the network subsystem's error names, its configuration switch and its emulated local
 * traffic. Emulated datagrams wait in a queue owned by RyxNetwork, from which a connection
 * receives those sent to its address.
 */
#include "io/FileManager.h"
#include "io/MemoryIniFile.h"
#include "net/NetTestSupport.h"

#include <gtest/gtest.h>

namespace {

class RyxNetworkTest : public NetTest {
protected:
    // Restarts the network subsystem on a user configuration with the given text.
    void restartWithConfig(const std::string& text) {
        // The file must exist before the configuration opens it, and the network is rebuilt last
        // because it reads its switch from that configuration. Disk-only mode lasts just while the
        // file is opened.
        writeWholeFile(folder.file("user.ini"), text);
        (*engine)->pFileManager->bDiskOnly = true;
        (*engine)->pConfig = std::make_unique<MemoryIniFile>(folder.wideFile("user.ini"));
        (*engine)->pFileManager->bDiskOnly = false;
        (*engine)->pRyxNetwork = std::make_unique<RyxNetwork>();
    }
};

TEST_F(RyxNetworkTest, WinsockErrorsHaveTheirNames) {
    EXPECT_EQ(RyxNetwork::getWSAErrorString(10054), u"WSAECONNRESET");
    EXPECT_EQ(RyxNetwork::getWSAErrorString(10035), u"WSAEWOULDBLOCK");
    EXPECT_EQ(RyxNetwork::getWSAErrorString(11001), u"WSAHOST_NOT_FOUND");
    // An unknown code yields an empty name and a log entry in hexadecimal: 12345 is 0x3039.
    EXPECT_EQ(RyxNetwork::getWSAErrorString(12345), u"");
    EXPECT_NE(logText().find("RyxNetwork::getWSAErrorString(): Unknown WSA error: 00003039"),
              std::string::npos);
}

TEST_F(RyxNetworkTest, TheLocalHostIsEmulatedUnlessTheConfigurationSaysNo) {
    restartWithConfig("");
    EXPECT_TRUE((*engine)->pRyxNetwork->bEmulateLocalhost);
    // The default is also stored in the configuration, not merely assumed.
    EXPECT_EQ((*engine)->pConfig->getString(u"RyxNetwork", u"bEmulateLocalhost"), u"Yes");

    restartWithConfig("[RyxNetwork]\r\nbEmulateLocalhost=No\r\n");
    EXPECT_FALSE((*engine)->pRyxNetwork->bEmulateLocalhost);
    NetConnection connection(localhost());
    EXPECT_FALSE(connection.bEmulated);
    EXPECT_NE(connection.socket, NetConnection::INVALID_SOCKET);
}

TEST_F(RyxNetworkTest, ADatagramLargerThanTheReceivePacketIsDropped) {
    NetConnection sender(localhost());
    NetConnection receiver(localhost());
    // One byte over the capacity is the smallest size that must be dropped. A single receive call
    // then skips it and returns the next datagram.
    const int oversize = receiver.receivePacket.capacity + 1;
    Bytes big(static_cast<size_t>(oversize), 7);
    (*engine)->pRyxNetwork->queueEmulatedPacket(big.data(), oversize, sender.address, receiver.address);
    sendBytes(sender, Bytes{1, 2}, receiver.address);
    Packet* received = receiver.receive();
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->getLength(), 2);
    EXPECT_EQ(receiver.receive(), nullptr);
    EXPECT_EQ((*engine)->pRyxNetwork->countEmulatedPackets(), 0);
}

TEST_F(RyxNetworkTest, EmulatedPortsCountUpAndAreNotReused) {
    // Each temporary connection ends with its statement, so port 1 is free again when the second
    // one is made, yet the count moves on. The ending also flushes that address's queue.
    const uint16_t first = NetConnection(localhost()).address.port;
    const uint16_t second = NetConnection(localhost()).address.port;
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_NE(logText().find("Flushed packets for 127.0.0.1:1, queue length is now 0."), std::string::npos);
}

}  // namespace
