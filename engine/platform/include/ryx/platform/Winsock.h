#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Stand-ins for the Winsock 1.1 UDP calls. Every call answers 0 on success or the Winsock error code
// of its failure: the operating system's error is mapped to the documented WSA numbers, so the engine
// compares and logs the values it always has.
namespace platform {

using SocketHandle = intptr_t;
constexpr SocketHandle INVALID_SOCKET_HANDLE = -1;

// The Winsock version word: major version in the low byte, minor in the high byte.
constexpr uint16_t WINSOCK_VERSION_1_1 = 0x0101;
constexpr uint16_t ADDRESS_FAMILY_INET = 2;

// Error codes the engine compares; the full set of names is in wsaErrorName.
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSASYSCALLFAILURE = 10107;

// The 16-byte IPv4 socket address: family (little-endian), port and address in network byte order,
// then 8 zero bytes.
struct SocketAddress {
    std::array<uint8_t, 16> bytes{};
};

// What a host-name lookup gives: the address type and the IPv4 addresses, most significant byte first.
struct HostEntry {
    uint16_t addressType = 0;
    std::vector<uint32_t> addresses;
};

// WSAStartup and WSACleanup.
int startSockets(uint16_t requestedVersion, uint16_t& obtainedVersion);
void cleanupSockets();

// A datagram socket of the IPv4 family.
int openUdpSocket(SocketHandle& socket);
int setNonBlocking(SocketHandle socket, bool bNonBlocking);
int setReceiveBufferSize(SocketHandle socket, int bytes);
int setBroadcast(SocketHandle socket, bool bAllow);
int bindSocket(SocketHandle socket, const SocketAddress& address);
// The address the socket is bound to, with the port the system chose for port 0.
int getSocketName(SocketHandle socket, SocketAddress& address);
int sendTo(SocketHandle socket, const uint8_t* bytes, int length, const SocketAddress& to);
// One datagram of at most capacity bytes; WSAEWOULDBLOCK when none waits, WSAEMSGSIZE (and nothing
// kept) when the datagram is longer than the buffer.
int receiveFrom(SocketHandle socket, uint8_t* buffer, int capacity, int& received, SocketAddress& from);
void closeSocket(SocketHandle socket);

// gethostbyname for an IPv4 address of the name (UTF-8); false when the name does not resolve.
bool getHostByName(const std::string& name, HostEntry& entry);

// The Winsock constant's name of an error code ("WSAEWOULDBLOCK"), or null for a code without one.
const char16_t* wsaErrorName(int code);
// The Winsock code of an errno value; WSASYSCALLFAILURE for one without a counterpart.
int wsaErrorFromErrno(int error);

}  // namespace platform
