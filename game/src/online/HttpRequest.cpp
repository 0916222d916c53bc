/*
 * Builds a multipart form body in memory, sends it from a worker thread and publishes the outcome
 * through an atomic state. Fields must be added before start(), which closes the body and launches
 * run(). The worker fills the response and, on failure, the status text, and stores the final
 * state last. A reader on another thread should therefore look at those two only after seeing DONE
 * or FAILED.
 */
#include "online/HttpRequest.h"

#include "core/GameInfo.h"
#include "online/HttpWorkers.h"
#include "util/FixedUtf8String.h"
#include "util/StringUtils.h"

#include <ryx/platform/Http.h>

#include <string>
#include <vector>

namespace {

const std::string CRLF = "\r\n";

std::string partDelimiter() {
    // The leading line break belongs to the delimiter and not to the data before it, so a part's
    // bytes arrive unchanged without a trailing newline.
    return CRLF + "--" + HttpRequest::BOUNDARY + CRLF;
}

std::string closingDelimiter() {
    return CRLF + "--" + HttpRequest::BOUNDARY + "--" + CRLF;
}

std::vector<std::string> requestHeaders() {
    std::string contentType = "Content-Type: multipart/form-data; boundary=";
    // This must be the same boundary that the delimiters use, or the server could not split the
    // body into parts.
    contentType += HttpRequest::BOUNDARY;
    return {"Accept: */*", contentType, "Pragma: no-cache"};
}

// N sizes the buffer that holds the value as UTF-8. The text is only a view into that buffer,
// which therefore has to live until addField returns. The empty file name makes it a plain form
// field.
template <size_t N> void addTextField(HttpRequest& request, const char16_t* name, std::u16string_view value) {
    FixedUtf8String<N> field;
    field = value;
    const std::string_view text = field.text();
    request.addField(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()), name,
                     u"");
}

std::u16string failureText(const platform::HttpOutcome& outcome, long totalTimeoutMs) {
    // The too-long and timed-out cases come before the switch, which would otherwise report them
    // as plain read or send errors. A time-out in another step, such as connecting, does get that
    // step's message.
    if (outcome.bReplyTooLong) {
        return formatString(u"The server's reply is longer than %d bytes",
                            static_cast<int>(HttpRequest::MAX_REPLY_BYTES));
    }
    if (outcome.bTimedOut && outcome.step == platform::HttpStep::READ) {
        return formatString(u"The server's reply was cut off by the time-out of %d ms",
                            static_cast<int>(totalTimeoutMs));
    }
    if (outcome.bTimedOut && outcome.step == platform::HttpStep::SEND) {
        return formatString(u"The server did not answer within the time-out of %d ms",
                            static_cast<int>(totalTimeoutMs));
    }
    switch (outcome.step) {
    case platform::HttpStep::OPEN_SESSION:
        return formatString(u"Could not open internet session (error %08x)", outcome.errorCode);
    case platform::HttpStep::OPEN_REQUEST:
        return formatString(u"Could not open request (error %08x)", outcome.errorCode);
    case platform::HttpStep::CONNECT:
        return formatString(u"Could not connect (error %08x)", outcome.errorCode);
    case platform::HttpStep::SEND:
        return formatString(u"Could not send request (error %08x)", outcome.errorCode);
    case platform::HttpStep::QUERY_STATUS:
        return formatString(u"Could not query HTTP status code (error %08x)", outcome.errorCode);
    case platform::HttpStep::READ:
        return formatString(u"Could not read the server's reply (error %08x)", outcome.errorCode);
    // All steps went through here, so the failure lies in the status: a 404 gives "Failed with
    // HTTP status code 404".
    case platform::HttpStep::DONE:
        break;
    }
    return formatString(u"Failed with HTTP status code %d", outcome.statusCode);
}

bool isSuccessStatus(int status) {
    return status >= 200 && status <= 299;
}

} // namespace

std::shared_ptr<HttpRequest> HttpRequest::create(const std::u16string& host, const std::u16string& path) {
    // start() calls shared_from_this(), which needs the object to be owned by a shared_ptr
    // already.
    return std::shared_ptr<HttpRequest>(new HttpRequest(host, path));
}

HttpRequest::HttpRequest(const std::u16string& host, const std::u16string& path) : host(host), path(path) {}

void HttpRequest::appendBody(const uint8_t* bytes, int32_t count) {
    body.append(bytes, count);
}

void HttpRequest::addField(const uint8_t* data, int32_t length, const std::u16string& name,
                           const std::u16string& fileName) {
    std::string header =
        partDelimiter() + "Content-Disposition: form-data; name=\"" + wideToUtf8(name) + "\"";
    if (!fileName.empty()) {
        header +=
            "; filename=\"" + wideToUtf8(fileName) + "\"" + CRLF + "Content-Type: application/octet-stream";
    }
    // The first break ends the last header line and the second forms the empty line that separates
    // headers from data.
    header += CRLF + CRLF;
    appendBody(reinterpret_cast<const uint8_t*>(header.data()), static_cast<int32_t>(header.size()));
    appendBody(data, length);
}

void HttpRequest::addStandardFields() {
    addTextField<256>(*this, u"platform", PLATFORM_NAME);
    addTextField<32>(*this, u"gameName", getGameShortName());
    addTextField<16>(*this, u"gameVersion", GAME_VERSION);
    addTextField<256>(*this, u"gamePatch", GAME_PATCH);
}

void HttpRequest::closeBody() {
    // A request without fields keeps a null body, which run() turns into a request that is not a
    // POST. Nothing may be added afterwards, since it would follow the closing delimiter.
    if (body.data) {
        const std::string closing = closingDelimiter();
        appendBody(reinterpret_cast<const uint8_t*>(closing.data()), static_cast<int32_t>(closing.size()));
    }
}

void HttpRequest::start() {
    closeBody();
    // An empty host fails at once on the calling thread, without a worker, yet is reported through
    // the same state as other failures.
    if (host.empty()) {
        statusText = ONLINE_OFF_TEXT;
        finish(FAILED);
        return;
    }
    // Stored before the launch, since a quick worker could otherwise finish first and have its
    // result overwritten by RUNNING.
    state.store(RUNNING, std::memory_order_release);
    int errorCode = 0;
    // The captured pointer keeps the request alive until run() returns, even when the screen that
    // started it has gone.
    if (!HttpWorkers::launch([self = shared_from_this()] { self->run(); }, errorCode)) {
        statusText = formatString(u"Thread creation failed (error %08x)", static_cast<uint32_t>(errorCode));
        finish(FAILED);
    }
}

void HttpRequest::run() {
    platform::HttpRequestOptions options;
    options.url = wideToUtf8(host + path);
    options.userAgent = USER_AGENT;
    options.headers = requestHeaders();
    options.bPost = body.data != nullptr;
    // The options get the body's pointer, not a copy, so the body must stay unchanged while the
    // request runs.
    options.body = body.data;
    options.bodyLength = static_cast<size_t>(body.size);
    options.connectTimeoutMs = connectTimeoutMs;
    options.totalTimeoutMs = totalTimeoutMs;
    options.maxReplyBytes = MAX_REPLY_BYTES;
    options.shouldAbort = [] { return HttpWorkers::isAborting(); };
    options.onBodyPiece = [this](const uint8_t* bytes, size_t count) {
        // Pieces are stored before the status is judged, so the response may hold bytes even when
        // the request ends as FAILED.
        response.append(bytes, static_cast<int32_t>(count));
    };
    const platform::HttpOutcome outcome = platform::performHttpRequest(options);
    // A completed exchange is not enough: a status outside 200..299 counts as a failure too.
    if (outcome.step == platform::HttpStep::DONE && isSuccessStatus(outcome.statusCode)) {
        finish(DONE);
        return;
    }
    statusText = failureText(outcome, totalTimeoutMs);
    finish(FAILED);
}

void HttpRequest::finish(State result) {
    // The release order makes the text and response written before it visible to a thread that
    // loads the state with acquire order.
    state.store(result, std::memory_order_release);
}
