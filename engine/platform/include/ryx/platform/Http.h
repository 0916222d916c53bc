#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A stand-in for WinINet's request steps: one blocking HTTP/1.1 request per call, made on the caller's
// thread. The outcome names the step that failed, as WinINet's calls would, with the library's own
// error code.
namespace platform {

// The step a request ended in.
enum class HttpStep {
    DONE,
    OPEN_SESSION, // no session handle
    OPEN_REQUEST, // the request's options were refused
    CONNECT,      // bad address or scheme, resolving, connecting, TLS or a time-out before sending
    SEND,         // connected, but no status line came back
    QUERY_STATUS, // the reply has no valid status line
    READ,         // a status came, but reading the body failed
};

// Reads hand the body over in pieces of at most this many bytes, as InternetReadFile's reads did.
constexpr size_t HTTP_READ_SIZE = 4095;

struct HttpRequestOptions {
    // "http://host[:port]/path" or "https://..."; no other scheme is accepted.
    std::string url;
    std::string userAgent;
    // Sent in this order, each as one header line; they replace the library's own of the same name.
    std::vector<std::string> headers;
    // A POST of these bytes (Content-Length, never chunked) when set, else a GET.
    bool bPost = false;
    const uint8_t* body = nullptr;
    size_t bodyLength = 0;
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 60000;
    // A body longer than this fails as a failed read.
    size_t maxReplyBytes = 65536;
    // Asked now and then while the request runs; true abandons it.
    std::function<bool()> shouldAbort;
    // One non-empty piece of the body, in order.
    std::function<void(const uint8_t* bytes, size_t count)> onBodyPiece;
};

struct HttpOutcome {
    HttpStep step = HttpStep::DONE;
    // The library's error code of a failed step (0 when done).
    uint32_t errorCode = 0;
    // The status code once a status line was read, else 0.
    int statusCode = 0;
    // The failed step ran out of the total time.
    bool bTimedOut = false;
    // The reply's body was longer than maxReplyBytes.
    bool bReplyTooLong = false;
};

// Sets up and tears down the library; the request calls set it up themselves when needed. Shut down only
// once no request runs any more.
void initHttp();
void shutdownHttp();

// Runs the request to its end. SIGPIPE is blocked on the calling thread, so a server that closes early
// shows as a failed step.
HttpOutcome performHttpRequest(const HttpRequestOptions& options);

} // namespace platform
