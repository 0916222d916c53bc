/*
 * Runs one background thread that accepts connections one at a time, reads a request, records it
 * and sends the reply scripted for its path. The constructor opens the listening socket and the
 * stop pipe before it starts that thread; the destructor writes to the pipe, which the thread's
 * poll calls watch, and joins. The replies and the recorded requests are shared with the test's
 * thread and guarded by the mutex. The reading and sending helpers get the SSL object as a void
 * pointer, null for a plain connection.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace {

// parts() splits at this fixed text and does not look at the request's Content-Type, so a body
// with another boundary yields no parts.
constexpr const char* BOUNDARY = "---------------------------7d33992b80330";
// Limits a single wait for bytes while a request is read, not the whole request.
constexpr int IO_TIMEOUT_MS = 5000;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string statusReason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// A missing attribute gives an empty string, which is how a plain field gets its empty file name.
// The search is by text, and name=" also occurs inside filename=", so the name has to come first
// in the header.
std::string attribute(const std::string& header, const std::string& name) {
    const std::string key = name + "=\"";
    const size_t start = header.find(key);
    if (start == std::string::npos) {
        return "";
    }
    const size_t end = header.find('"', start + key.size());
    return header.substr(start + key.size(), end - start - key.size());
}

} // namespace

// Defined ahead of the server's constructor and destructor because unique_ptr needs the complete
// type to delete it.
struct LoopbackHttpServer::TlsContext {
    SSL_CTX* context = nullptr;
    ~TlsContext() { SSL_CTX_free(context); }
};

namespace {

std::unique_ptr<LoopbackHttpServer::TlsContext> makeSelfSignedContext();

} // namespace

// The colon is part of the compared prefix, so "Content" does not match a "Content-Length: 12"
// line. The first matching line wins, and an empty value looks the same as a missing header.
std::string LoopbackHttpServer::Request::header(const std::string& name) const {
    const std::string wanted = lowerCase(name) + ":";
    for (const std::string& line : headers) {
        if (lowerCase(line.substr(0, wanted.size())) == wanted) {
            const size_t start = line.find_first_not_of(' ', wanted.size());
            return start == std::string::npos ? "" : line.substr(start);
        }
    }
    return "";
}

// A delimiter ends one part and begins the next. It includes the line break before the dashes, so
// contents come out without it, and the first boundary needs a line break ahead of it too.
std::vector<LoopbackHttpServer::Request::Part> LoopbackHttpServer::Request::parts() const {
    std::vector<Part> result;
    const std::string delimiter = std::string("\r\n--") + BOUNDARY;
    size_t position = body.find(delimiter);
    while (position != std::string::npos) {
        const size_t headStart = position + delimiter.size();
        // The closing boundary is followed by "--" instead of a line break, which ends the loop.
        if (body.compare(headStart, 2, "\r\n") != 0) {
            break;
        }
        const size_t headEnd = body.find("\r\n\r\n", headStart);
        const size_t next = body.find(delimiter, headEnd);
        if (headEnd == std::string::npos || next == std::string::npos) {
            break;
        }
        const std::string head = body.substr(headStart + 2, headEnd - headStart - 2);
        result.push_back({attribute(head, "name"), attribute(head, "filename"),
                          body.substr(headEnd + 4, next - headEnd - 4)});
        position = next;
    }
    return result;
}

LoopbackHttpServer::LoopbackHttpServer(Security security) : security(security) {
    if (security == Security::SELF_SIGNED_TLS) {
        tlsContext = makeSelfSignedContext();
    }
    listenSocket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listenSocket < 0 || bind(listenSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenSocket, 8) != 0 || pipe(stopPipe) != 0) {
        throw std::runtime_error("the loopback server could not listen");
    }
    // The bind asked for port 0, so the port the system picked has to be read back.
    socklen_t length = sizeof address;
    getsockname(listenSocket, reinterpret_cast<sockaddr*>(&address), &length);
    boundPort = ntohs(address.sin_port);
    // Started last, because serve() uses the sockets, the pipe and the TLS context at once.
    thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Nothing reads this byte, so the pipe stays readable and later polls see the stop as well.
    // The descriptors are closed after the join, when the thread no longer polls them.
    const char stop = 1;
    (void)!write(stopPipe[1], &stop, 1);
    thread.join();
    close(listenSocket);
    close(stopPipe[0]);
    close(stopPipe[1]);
}

std::string LoopbackHttpServer::address() const {
    return std::string(security == Security::PLAIN ? "http" : "https") +
           "://127.0.0.1:" + std::to_string(boundPort);
}

void LoopbackHttpServer::setDefaultReply(Reply reply) {
    const std::lock_guard lock(mutex);
    defaultReply = std::move(reply);
}

void LoopbackHttpServer::setReply(const std::string& path, Reply reply) {
    const std::lock_guard lock(mutex);
    replies[path] = std::move(reply);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    const std::lock_guard lock(mutex);
    return received;
}

// The count runs from the server's start, not from this call. A request counts once it is
// recorded, which is before its answer is sent.
bool LoopbackHttpServer::waitForRequests(size_t count, int timeoutMs) const {
    std::unique_lock lock(mutex);
    return requestArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [&] { return received.size() >= count; });
}

LoopbackHttpServer::Reply LoopbackHttpServer::replyFor(const std::string& path) const {
    const std::lock_guard lock(mutex);
    const auto found = replies.find(path);
    return found != replies.end() ? found->second : defaultReply;
}

void LoopbackHttpServer::serve() {
    for (;;) {
        pollfd waits[2] = {{listenSocket, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 || waits[1].revents != 0) {
            return;
        }
        const int connection = accept4(listenSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            handleConnection(connection);
            close(connection);
        }
    }
}

namespace {

// Waits for bytes on the connection; false on the stop signal or the time-out.
bool waitReadable(int connection, int stopSignal) {
    pollfd waits[2] = {{connection, POLLIN, 0}, {stopSignal, POLLIN, 0}};
    return poll(waits, 2, IO_TIMEOUT_MS) > 0 && waits[1].revents == 0;
}

ssize_t receiveSome(int connection, void* tls, char* buffer, size_t size) {
    if (tls) {
        return SSL_read(static_cast<SSL*>(tls), buffer, static_cast<int>(size));
    }
    return recv(connection, buffer, size, 0);
}

void sendAll(int connection, void* tls, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // A call may take less than the whole text, so the rest is offered again. MSG_NOSIGNAL
        // makes a plain send to a closed connection return an error instead of raising SIGPIPE.
        const ssize_t count =
            tls ? SSL_write(static_cast<SSL*>(tls), text.data() + sent, static_cast<int>(text.size() - sent))
                : send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) {
            return;
        }
        sent += static_cast<size_t>(count);
    }
}

void parseHead(const std::string& head, LoopbackHttpServer::Request& request) {
    size_t lineStart = 0;
    bool bFirst = true;
    while (lineStart < head.size()) {
        size_t lineEnd = head.find("\r\n", lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = head.size();
        }
        const std::string line = head.substr(lineStart, lineEnd - lineStart);
        if (bFirst) {
            // For "GET /a HTTP/1.1" the first space is at 3 and the second at 6, so the path is
            // the 6 - 3 - 1 = 2 characters from 4. A query stays in the path and has to be in the
            // key given to setReply.
            const size_t space = line.find(' ');
            request.method = line.substr(0, space);
            request.path = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
            bFirst = false;
        } else if (!line.empty()) {
            request.headers.push_back(line);
        }
        lineStart = lineEnd + 2;
    }
}

std::unique_ptr<LoopbackHttpServer::TlsContext> makeSelfSignedContext() {
    auto tls = std::make_unique<LoopbackHttpServer::TlsContext>();
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // An issuer equal to the subject makes the certificate self-signed. The signature covers the
    // fields set above, so signing comes after them.
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    tls->context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(tls->context, certificate);
    SSL_CTX_use_PrivateKey(tls->context, key);
    X509_free(certificate);
    EVP_PKEY_free(key);
    return tls;
}

} // namespace

bool LoopbackHttpServer::readRequest(int connection, void* tls, Request& request) {
    std::string data;
    char buffer[65536];
    size_t headEnd = std::string::npos;
    size_t wanted = 0;
    while (headEnd == std::string::npos || data.size() < wanted) {
        // Bytes that OpenSSL has already decrypted are invisible to poll, so waiting on the socket
        // while some are pending could time out with data at hand.
        if (!(tls && SSL_pending(static_cast<SSL*>(tls)) > 0) && !waitReadable(connection, stopPipe[0])) {
            return false;
        }
        const ssize_t count = receiveSome(connection, tls, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        data.append(buffer, static_cast<size_t>(count));
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            parseHead(data.substr(0, headEnd), request);
            const std::string length = request.header("Content-Length");
            // With the blank line at 100 and a Content-Length of 20, wanted is 124. Without that
            // header it is 104, which has already arrived, so the loop ends with an empty body.
            wanted = headEnd + 4 + (length.empty() ? 0 : std::stoul(length));
            if (replyFor(request.path).kind == Reply::Kind::EARLY_CLOSE) {
                request.raw = data.substr(0, headEnd + 4);
                return true;
            }
        }
    }
    request.raw = data.substr(0, wanted);
    request.body = data.substr(headEnd + 4, wanted - headEnd - 4);
    return true;
}

// Discards what arrives and has no time-out, so other connections wait until this client closes or
// the server stops.
void LoopbackHttpServer::waitForCloseOrStop(int connection) {
    for (;;) {
        pollfd waits[2] = {{connection, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 || waits[1].revents != 0) {
            return;
        }
        char buffer[4096];
        if (recv(connection, buffer, sizeof buffer, 0) <= 0) {
            return;
        }
    }
}

void LoopbackHttpServer::answer(int connection, void* tls, const Reply& reply) {
    switch (reply.kind) {
    case Reply::Kind::STATUS:
        sendAll(connection, tls,
                "HTTP/1.1 " + std::to_string(reply.status) + " " + statusReason(reply.status) +
                    "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                    "\r\nConnection: close\r\n\r\n" + reply.body);
        break;
    case Reply::Kind::STALLED_BODY:
        // The body has to be shorter than 1000 bytes to leave the client waiting: 10 bytes leave
        // 990 outstanding.
        sendAll(connection, tls, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + reply.body);
        waitForCloseOrStop(connection);
        break;
    case Reply::Kind::RAW:
        sendAll(connection, tls, reply.body);
        break;
    case Reply::Kind::SILENT:
        waitForCloseOrStop(connection);
        break;
    case Reply::Kind::EARLY_CLOSE:
        break;
    }
}

void LoopbackHttpServer::handleConnection(int connection) {
    SSL* tls = nullptr;
    if (tlsContext) {
        tls = SSL_new(tlsContext->context);
        SSL_set_fd(tls, connection);
        // A failed handshake leaves no recorded request. Clearing the queue keeps its errors from
        // the next connection on this thread.
        if (SSL_accept(tls) != 1) {
            SSL_free(tls);
            ERR_clear_error();
            return;
        }
    }
    Request request;
    if (readRequest(connection, tls, request)) {
        // Looked up before the lock below, because replyFor takes the same mutex, which is not
        // recursive.
        const Reply reply = replyFor(request.path);
        {
            // Recorded before the answer goes out, so a client that has its reply finds the
            // request in requests().
            const std::lock_guard lock(mutex);
            received.push_back(request);
        }
        requestArrived.notify_all();
        answer(connection, tls, reply);
    }
    if (tls) {
        SSL_shutdown(tls);
        SSL_free(tls);
    }
}
