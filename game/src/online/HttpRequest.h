#pragma once
#include "io/ByteBuffer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// One HTTP request to the web service, run on a worker thread of its own while the menus go on. The
// owner builds a multipart body, starts the request and reads `state` once per frame; on 2 or 3 it sets
// it back to 0 and reads `statusText` or `response` once. Owner and worker share the object, so an
// owner that goes away while the request runs leaves it to the worker.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
  public:
    enum State : int32_t { IDLE = 0, RUNNING = 1, FAILED = 2, DONE = 3 };

    static constexpr const char* BOUNDARY = "---------------------------7d33992b80330";
    static constexpr const char* USER_AGENT = "FVL";
    static constexpr long CONNECT_TIMEOUT_MS = 10000;
    static constexpr long TOTAL_TIMEOUT_MS = 60000;
    // A longer reply is a failed read.
    static constexpr size_t MAX_REPLY_BYTES = 65536;
    // The platform name that the service expects, whatever the system.
    static constexpr const char16_t* PLATFORM_NAME = u"WIN";
    static constexpr const char16_t* GAME_VERSION = u"1.11";
    static constexpr const char16_t* GAME_PATCH = u"p";
    static constexpr const char16_t* ONLINE_OFF_TEXT = u"Online services are turned off.";

    // The host is the web-service address ("https://host[:port]"; empty turns the services off), the
    // path the page on it ("/fvl/nettest.php").
    static std::shared_ptr<HttpRequest> create(const std::u16string& host, const std::u16string& path);
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    virtual ~HttpRequest() = default;

    // One part of the multipart body: a plain field when the file name is empty, else a file part.
    void addField(const uint8_t* data, int32_t length, const std::u16string& name,
                  const std::u16string& fileName);
    // "platform", "gameName", "gameVersion" and "gamePatch".
    void addStandardFields();
    // Appends the closing delimiter when there is a body; start does it.
    void closeBody();
    // Closes the body and runs the request on its worker thread.
    void start();
    // The worker's body: the request, then `state` (2 or 3) as the very last write.
    void run();
    void appendBody(const uint8_t* bytes, int32_t count);

    std::u16string statusText;
    ByteBuffer response;
    std::atomic<int32_t> state{IDLE};
    std::u16string host;
    std::u16string path;
    // The multipart body built so far; no data until the first part.
    ByteBuffer body;
    // Tests shorten these.
    long connectTimeoutMs = CONNECT_TIMEOUT_MS;
    long totalTimeoutMs = TOTAL_TIMEOUT_MS;

  private:
    HttpRequest(const std::u16string& host, const std::u16string& path);
    void finish(State result);
};
