#include <ryx/platform/Winsock.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

using namespace platform;

// Lays the address out as the stack expects it, port high byte first: port 0x1234 gives bytes
// 0x12, 0x34. Port 0 asks the system to pick one.
SocketAddress loopback(uint16_t port) {
    SocketAddress address;
    address.bytes = {
        ADDRESS_FAMILY_INET, 0, static_cast<uint8_t>(port >> 8), static_cast<uint8_t>(port), 127, 0, 0, 1};
    return address;
}

uint16_t portOf(const SocketAddress& address) {
    return static_cast<uint16_t>(address.bytes[2] << 8 | address.bytes[3]);
}

// A non-blocking socket bound to 127.0.0.1 on a port the system chooses.
struct BoundSocket {
    // The order matters: the port is chosen at bind, so the name can only be read back afterwards.
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    BoundSocket() {
        EXPECT_EQ(openUdpSocket(socket), 0);
        EXPECT_EQ(setNonBlocking(socket, true), 0);
        EXPECT_EQ(bindSocket(socket, loopback(0)), 0);
        EXPECT_EQ(getSocketName(socket, address), 0);
    }
    ~BoundSocket() { closeSocket(socket); }

    SocketHandle socket = INVALID_SOCKET_HANDLE;
    SocketAddress address;
};

TEST(PlatformWinsock, ErrnoValuesMapToTheirWinsockCodes) {
    const struct {
        int error;
        int code;
    } cases[] = {
        {EAGAIN, 10035},     {EWOULDBLOCK, 10035}, {ECONNRESET, 10054}, {ECONNREFUSED, 10061},
        {EADDRINUSE, 10048}, {EMSGSIZE, 10040},    {EINTR, 10004},      {EBADF, 10009},
        {ENOTSOCK, 10038},   {ENOMEM, 10055},      {EDOM, 10107},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wsaErrorFromErrno(c.error), c.code) << c.error;
    }
}

TEST(PlatformWinsock, ErrorNamesCoverTheDocumentedCodes) {
    int named = 0;
    // Scans the whole range, so a name added or dropped anywhere in it changes the count.
    for (int code = 10000; code < 11100; ++code) {
        named += wsaErrorName(code) != nullptr;
    }
    EXPECT_EQ(named, 89);
    EXPECT_EQ(std::u16string(wsaErrorName(10112)), u"WSAEREFUSED");
    EXPECT_EQ(std::u16string(wsaErrorName(11031)), u"WSA_QOS_RESERVED_PETYPE");
    EXPECT_EQ(wsaErrorName(10010), nullptr);
}

TEST(PlatformWinsock, DatagramsTravelBetweenLoopbackSockets) {
    BoundSocket first;
    BoundSocket second;
    EXPECT_NE(portOf(first.address), 0);
    EXPECT_EQ(first.address.bytes[4], 127);

    uint8_t buffer[16];
    int received = -1;
    SocketAddress from;
    // Nothing has been sent yet, so a blocking socket would hang here.
    EXPECT_EQ(receiveFrom(second.socket, buffer, sizeof buffer, received, from), WSAEWOULDBLOCK);

    const uint8_t bytes[] = {1, 2, 3};
    // ASSERT stops the test when sending fails, as the checks below would then read an unfilled
    // buffer.
    ASSERT_EQ(sendTo(first.socket, bytes, sizeof bytes, second.address), 0);
    ASSERT_EQ(receiveFrom(second.socket, buffer, sizeof buffer, received, from), 0);
    EXPECT_EQ(received, 3);
    EXPECT_EQ(buffer[2], 3);
    EXPECT_EQ(from.bytes, first.address.bytes);

    // A datagram longer than the buffer is reported, not cut.
    const uint8_t longer[32] = {};
    ASSERT_EQ(sendTo(first.socket, longer, sizeof longer, second.address), 0);
    EXPECT_EQ(receiveFrom(second.socket, buffer, sizeof buffer, received, from), WSAEMSGSIZE);
}

TEST(PlatformWinsock, BindingATakenPortFailsWithAddressInUse) {
    BoundSocket first;
    SocketHandle second = INVALID_SOCKET_HANDLE;
    ASSERT_EQ(openUdpSocket(second), 0);
    // The second socket is opened by hand because a BoundSocket would bind to a free port of its
    // own instead of colliding.
    EXPECT_EQ(bindSocket(second, first.address), WSAEADDRINUSE);
    closeSocket(second);
}

TEST(PlatformWinsock, OptionsOfTheEngineSocketAreAccepted) {
    BoundSocket bound;
    EXPECT_EQ(setReceiveBufferSize(bound.socket, 0x40000), 0);
    EXPECT_EQ(setBroadcast(bound.socket, true), 0);
    uint16_t version = 0;
    EXPECT_EQ(startSockets(WINSOCK_VERSION_1_1, version), 0);
    EXPECT_EQ(version, WINSOCK_VERSION_1_1);
}

}  // namespace
