#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 (a port the system picks) for the online tests: it keeps every
// raw request and answers each with the scripted reply of its path (or the default one). With TLS it
// shows a freshly made self-signed certificate, which a verifying client refuses.
class LoopbackHttpServer {
  public:
    struct Reply {
        enum class Kind {
            STATUS,       // status line, Content-Length and the body
            SILENT,       // reads the request and never answers
            STALLED_BODY, // 200 with a Content-Length larger than what is sent, then nothing
            EARLY_CLOSE,  // closes once the request's header is read, before its body
            RAW,          // the text as it is, then closes
        };
        Kind kind = Kind::STATUS;
        int status = 200;
        std::string body;

        static Reply withStatus(int status, std::string body = "") {
            return {Kind::STATUS, status, std::move(body)};
        }
        static Reply of(Kind kind, std::string text = "") { return {kind, 200, std::move(text)}; }
    };

    struct Request {
        std::string method;
        std::string path;
        // Header lines in the order received, without their line ends.
        std::vector<std::string> headers;
        std::string body;
        // The whole request as received.
        std::string raw;
        // The value of a header (case-insensitive name), or empty.
        std::string header(const std::string& name) const;
        // The multipart parts' names with their file names ("" for plain fields) and contents.
        struct Part {
            std::string name;
            std::string fileName;
            std::string content;
        };
        std::vector<Part> parts() const;
    };

    enum class Security { PLAIN, SELF_SIGNED_TLS };
    // The server side of TLS: a context with the certificate.
    struct TlsContext;

    explicit LoopbackHttpServer(Security security = Security::PLAIN);
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;
    ~LoopbackHttpServer();

    int port() const { return boundPort; }
    // "http://127.0.0.1:PORT" (https with TLS).
    std::string address() const;

    void setDefaultReply(Reply reply);
    void setReply(const std::string& path, Reply reply);
    // The requests received so far (an early-closed one holds its header only).
    std::vector<Request> requests() const;
    // Waits until at least count requests came in; false after the time-out.
    bool waitForRequests(size_t count, int timeoutMs) const;

  private:
    void serve();
    void handleConnection(int connection);
    bool readRequest(int connection, void* tls, Request& request);
    void answer(int connection, void* tls, const Reply& reply);
    void waitForCloseOrStop(int connection);
    Reply replyFor(const std::string& path) const;

    Security security;
    std::unique_ptr<TlsContext> tlsContext;
    int listenSocket = -1;
    int stopPipe[2] = {-1, -1};
    int boundPort = 0;
    mutable std::mutex mutex;
    mutable std::condition_variable requestArrived;
    Reply defaultReply;
    std::map<std::string, Reply> replies;
    std::vector<Request> received;
    std::thread thread;
};
