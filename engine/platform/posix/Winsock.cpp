/*
 * Offers Winsock-style calls for IPv4 datagram sockets on top of the POSIX ones. Apart from name
 * lookup and closing, the calls return 0 or an error code translated from errno, rather than -1
 * with a separate error query. Addresses cross this layer in a byte layout that toSockaddr and
 * fromSockaddr convert in both directions. Callers own the handles from openUdpSocket and give
 * them back through closeSocket.
 */
#include <ryx/platform/Winsock.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// Must run before any other call that could change errno.
int lastError() { return wsaErrorFromErrno(errno); }

// Takes the direct result of a POSIX call; results of zero or more, such as a new descriptor, all
// become 0.
int resultOf(int callResult) { return callResult < 0 ? lastError() : 0; }

// The 16-byte form, field by field: family little-endian, port and address big-endian.
sockaddr_in toSockaddr(const SocketAddress& address) {
    const auto& b = address.bytes;
    sockaddr_in result{};
    result.sin_family = static_cast<sa_family_t>(b[0] | b[1] << 8);
    // Port 27015 is stored as the bytes 105 and 135: 105 * 256 + 135 = 27015, which htons puts
    // into network order.
    result.sin_port = htons(static_cast<uint16_t>(b[2] << 8 | b[3]));
    result.sin_addr.s_addr = htonl(static_cast<uint32_t>(b[4]) << 24 | static_cast<uint32_t>(b[5]) << 16 |
                                   static_cast<uint32_t>(b[6]) << 8 | static_cast<uint32_t>(b[7]));
    return result;
}

// The inverse of toSockaddr; shifting host-order values gives the same bytes on any processor.
SocketAddress fromSockaddr(const sockaddr_in& address) {
    SocketAddress result;
    auto& b = result.bytes;
    const uint16_t family = address.sin_family;
    const uint16_t port = ntohs(address.sin_port);
    const uint32_t host = ntohl(address.sin_addr.s_addr);
    b[0] = static_cast<uint8_t>(family);
    b[1] = static_cast<uint8_t>(family >> 8);
    b[2] = static_cast<uint8_t>(port >> 8);
    b[3] = static_cast<uint8_t>(port);
    b[4] = static_cast<uint8_t>(host >> 24);
    b[5] = static_cast<uint8_t>(host >> 16);
    b[6] = static_cast<uint8_t>(host >> 8);
    b[7] = static_cast<uint8_t>(host);
    return result;
}

int setIntOption(SocketHandle socket, int option, int value) {
    return resultOf(setsockopt(static_cast<int>(socket), SOL_SOCKET, option, &value, sizeof value));
}

}  // namespace

// Nothing has to be loaded here, so each requested version is reported as obtained.
int startSockets(uint16_t requestedVersion, uint16_t& obtainedVersion) {
    obtainedVersion = requestedVersion;
    return 0;
}

void cleanupSockets() {}

int openUdpSocket(SocketHandle& socket) {
    const int descriptor = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // On failure the caller gets the invalid handle, which closeSocket ignores.
    socket = descriptor < 0 ? INVALID_SOCKET_HANDLE : descriptor;
    return resultOf(descriptor);
}

int setNonBlocking(SocketHandle socket, bool bNonBlocking) {
    const int descriptor = static_cast<int>(socket);
    // F_SETFL replaces the whole set of status flags, so the current ones are read first and only
    // O_NONBLOCK is changed.
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0) {
        return lastError();
    }
    return resultOf(fcntl(descriptor, F_SETFL, bNonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK));
}

int setReceiveBufferSize(SocketHandle socket, int bytes) { return setIntOption(socket, SO_RCVBUF, bytes); }

int setBroadcast(SocketHandle socket, bool bAllow) {
    return setIntOption(socket, SO_BROADCAST, bAllow ? 1 : 0);
}

int bindSocket(SocketHandle socket, const SocketAddress& address) {
    const sockaddr_in native = toSockaddr(address);
    return resultOf(
        bind(static_cast<int>(socket), reinterpret_cast<const sockaddr*>(&native), sizeof native));
}

int getSocketName(SocketHandle socket, SocketAddress& address) {
    sockaddr_in native{};
    socklen_t size = sizeof native;
    // Useful after binding to port 0, when the system has chosen the port.
    if (getsockname(static_cast<int>(socket), reinterpret_cast<sockaddr*>(&native), &size) < 0) {
        return lastError();
    }
    address = fromSockaddr(native);
    return 0;
}

int sendTo(SocketHandle socket, const uint8_t* bytes, int length, const SocketAddress& to) {
    const sockaddr_in native = toSockaddr(to);
    const ssize_t sent = sendto(static_cast<int>(socket), bytes, static_cast<size_t>(length), 0,
                                reinterpret_cast<const sockaddr*>(&native), sizeof native);
    // A datagram is sent whole or not at all, so the byte count need not be returned.
    return sent < 0 ? lastError() : 0;
}

int receiveFrom(SocketHandle socket, uint8_t* buffer, int capacity, int& received, SocketAddress& from) {
    sockaddr_in native{};
    socklen_t size = sizeof native;
    // MSG_TRUNC reports the datagram's whole length, so a datagram cut by the buffer is noticed.
    const ssize_t length = recvfrom(static_cast<int>(socket), buffer, static_cast<size_t>(capacity),
                                    MSG_TRUNC, reinterpret_cast<sockaddr*>(&native), &size);
    // Set before the checks, so every error reports zero bytes; the sender is filled in only on
    // success.
    received = 0;
    if (length < 0) {
        return lastError();
    }
    // With a capacity of 512 and a datagram of 700 bytes, length is 700. The datagram has left the
    // queue by then, so its tail cannot be fetched by another call.
    if (length > capacity) {
        return WSAEMSGSIZE;
    }
    received = static_cast<int>(length);
    from = fromSockaddr(native);
    return 0;
}

void closeSocket(SocketHandle socket) {
    if (socket != INVALID_SOCKET_HANDLE) {
        close(static_cast<int>(socket));
    }
}

// Resolves a name to IPv4 addresses in host byte order. This blocks while the resolver works, and
// entry stays unchanged when the lookup fails.
bool getHostByName(const std::string& name, HostEntry& entry) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps getaddrinfo from repeating each address for every type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* results = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &results) != 0 || !results) {
        return false;
    }
    entry.addressType = ADDRESS_FAMILY_INET;
    entry.addresses.clear();
    for (const addrinfo* result = results; result; result = result->ai_next) {
        if (result->ai_family != AF_INET) {
            entry.addressType = static_cast<uint16_t>(result->ai_family);
            continue;
        }
        const auto* address = reinterpret_cast<const sockaddr_in*>(result->ai_addr);
        entry.addresses.push_back(ntohl(address->sin_addr.s_addr));
    }
    // The list can go now, as the addresses were copied out as numbers.
    freeaddrinfo(results);
    // One IPv4 address is enough to report that family, even if a result of another family changed
    // the type in the loop.
    if (!entry.addresses.empty()) {
        entry.addressType = ADDRESS_FAMILY_INET;
    }
    return true;
}

}  // namespace platform
