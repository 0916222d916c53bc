// WinINet's request steps on libcurl: one easy handle per request, HTTP/1.1, our own headers only, no
// redirects, no signals, certificates verified, proxies from the environment.

#include <ryx/platform/Http.h>

#include "CurlLibrary.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

// The deleters carry the function table because libcurl is reached only through it. unique_ptr
// does not call them for a null pointer.
struct EasyHandleDeleter {
    const CurlLibrary* curl;
    void operator()(CURL* handle) const { curl->easyCleanup(handle); }
};
struct HeaderListDeleter {
    const CurlLibrary* curl;
    void operator()(curl_slist* list) const { curl->slistFreeAll(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyHandleDeleter>;
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// State of one request, handed to both callbacks as their user pointer. It holds a reference to
// the options, so these must outlive the transfer.
struct Transfer {
    const HttpRequestOptions& options;
    size_t received = 0;
    bool bTooLong = false;
};

size_t receiveBody(char* bytes, size_t size, size_t count, void* user) {
    Transfer& transfer = *static_cast<Transfer*>(user);
    const size_t total = size * count;
    // Checked before anything is passed on, so a block that crosses the limit is dropped whole,
    // though earlier blocks have already been delivered. With a limit of 1000 and 900 received,
    // 100 more bytes are accepted and 200 end the transfer.
    if (transfer.received + total > transfer.options.maxReplyBytes) {
        transfer.bTooLong = true;
        return CURL_WRITEFUNC_ERROR;
    }
    transfer.received += total;
    // libcurl's blocks can be larger than HTTP_READ_SIZE, so they are cut up: one of two and a
    // half times that size arrives as two full pieces and a half one.
    for (size_t offset = 0; offset < total; offset += HTTP_READ_SIZE) {
        const size_t piece = std::min(HTTP_READ_SIZE, total - offset);
        if (transfer.options.onBodyPiece) {
            transfer.options.onBodyPiece(reinterpret_cast<const uint8_t*>(bytes) + offset, piece);
        }
    }
    // Any other count would make libcurl abort the transfer.
    return total;
}

int reportProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const Transfer& transfer = *static_cast<Transfer*>(user);
    // A nonzero return makes libcurl stop the transfer; without a shouldAbort function it runs on.
    return transfer.options.shouldAbort && transfer.options.shouldAbort() ? 1 : 0;
}

// The header lines, with "Expect:" last so that no "Expect: 100-continue" goes out.
HeaderList buildHeaders(const CurlLibrary& curl, const std::vector<std::string>& headers) {
    curl_slist* list = nullptr;
    for (const std::string& header : headers) {
        // libcurl copies the text, and appending to null starts the list. The list itself is not
        // copied by the handle, so it has to live until the transfer ends.
        list = curl.slistAppend(list, header.c_str());
    }
    list = curl.slistAppend(list, "Expect:");
    return HeaderList(list, HeaderListDeleter{&curl});
}

// Content-Length from the size, never chunked.
CURLcode applyBody(const CurlLibrary& curl, CURL* handle, const HttpRequestOptions& options) {
    // With the size given, libcurl does not measure the body as a string, so it may contain zero
    // bytes.
    if (const CURLcode result =
            curl.easySetopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.bodyLength));
        result != CURLE_OK) {
        return result;
    }
    // Without bytes the library would read the body from standard input.
    const char* bytes = options.body ? reinterpret_cast<const char*>(options.body) : "";
    // This also turns the request into a POST. The bytes are not copied and must stay valid until
    // the transfer is over.
    return curl.easySetopt(handle, CURLOPT_POSTFIELDS, bytes);
}

CURLcode applyOptions(const CurlLibrary& curl, CURL* handle, const HttpRequestOptions& options,
                      curl_slist* headers, Transfer& transfer) {
    // The setopt call is variadic and converts nothing, so each value must already have the type
    // libcurl reads, hence the long literals and casts.
    const auto set = [&curl, handle](CURLoption option, auto value) {
        return curl.easySetopt(handle, option, value);
    };
    // Every option is set in turn, even after one fails, and the loop below returns the first
    // error. NOPROGRESS must be 0, or libcurl would not call reportProgress and a request could
    // not be aborted through it.
    const CURLcode results[] = {
        set(CURLOPT_URL, options.url.c_str()),
        set(CURLOPT_PROTOCOLS_STR, "http,https"),
        set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)),
        set(CURLOPT_USERAGENT, options.userAgent.c_str()),
        set(CURLOPT_HTTPHEADER, headers),
        set(CURLOPT_FOLLOWLOCATION, 0L),
        set(CURLOPT_NOSIGNAL, 1L),
        set(CURLOPT_SSL_VERIFYPEER, 1L),
        set(CURLOPT_SSL_VERIFYHOST, 2L),
        set(CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs),
        set(CURLOPT_TIMEOUT_MS, options.totalTimeoutMs),
        set(CURLOPT_WRITEFUNCTION, receiveBody),
        set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer)),
        set(CURLOPT_NOPROGRESS, 0L),
        set(CURLOPT_XFERINFOFUNCTION, reportProgress),
        set(CURLOPT_XFERINFODATA, static_cast<void*>(&transfer)),
    };
    for (const CURLcode result : results) {
        if (result != CURLE_OK) {
            return result;
        }
    }
    return options.bPost ? applyBody(curl, handle, options) : set(CURLOPT_HTTPGET, 1L);
}

bool isStatusLineFault(CURLcode code) {
    // An answer that is not HTTP/1.x shows as HTTP/0.9, which is refused.
    return code == CURLE_WEIRD_SERVER_REPLY || code == CURLE_UNSUPPORTED_PROTOCOL;
}

// The WinINet step a failed transfer stopped in.
HttpOutcome classifyFailure(const CurlLibrary& curl, CURL* handle, CURLcode code, const Transfer& transfer) {
    // The order of the tests gives the step. A status means the answer had begun, so the failure
    // lies in reading. Without one, a pre-transfer time of 0 means the connection was never ready.
    // A timeout while waiting for the answer has no status but a nonzero time, so it is reported
    // as SEND with bTimedOut set.
    long status = 0;
    curl.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t sendingStarted = 0;
    curl.easyGetinfo(handle, CURLINFO_PRETRANSFER_TIME_T, &sendingStarted);
    HttpOutcome outcome;
    outcome.errorCode = static_cast<uint32_t>(transfer.bTooLong ? CURLE_WRITE_ERROR : code);
    outcome.bTimedOut = code == CURLE_OPERATION_TIMEDOUT;
    outcome.bReplyTooLong = transfer.bTooLong;
    if (status != 0) {
        outcome.step = HttpStep::READ;
        outcome.statusCode = static_cast<int>(status);
    } else if (sendingStarted == 0) {
        outcome.step = HttpStep::CONNECT;
    } else {
        // An unsupported scheme in the URL gives CURLE_UNSUPPORTED_PROTOCOL as well, but fails
        // before sending and has already been classed as CONNECT.
        outcome.step = isStatusLineFault(code) ? HttpStep::QUERY_STATUS : HttpStep::SEND;
    }
    return outcome;
}

// With CURLOPT_NOSIGNAL libcurl leaves SIGPIPE to the program, and writing to a closed connection
// could end the process. The signal is blocked for the calling thread only, and stays blocked
// after the request.
void blockBrokenPipeSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

} // namespace

void initHttp() {
    // A failure is not reported here; each request then returns OPEN_SESSION.
    CurlLibrary::load();
}

void shutdownHttp() {
    // Does not load libcurl just to shut it down. Call this after the last request: load() does
    // not repeat the global setup.
    if (const CurlLibrary* curl = CurlLibrary::ifLoaded()) {
        curl->globalCleanup();
    }
}

// Each early return names the step that failed, and the handle and header list are freed on every
// path.
HttpOutcome performHttpRequest(const HttpRequestOptions& options) {
    const CurlLibrary* curl = CurlLibrary::load();
    if (!curl) {
        return {HttpStep::OPEN_SESSION, CURLE_FAILED_INIT, 0};
    }
    blockBrokenPipeSignal();
    const EasyHandle handle(curl->easyInit(), EasyHandleDeleter{curl});
    if (!handle) {
        return {HttpStep::OPEN_SESSION, CURLE_FAILED_INIT, 0};
    }
    const HeaderList headers = buildHeaders(*curl, options.headers);
    Transfer transfer{options};
    if (const CURLcode result = applyOptions(*curl, handle.get(), options, headers.get(), transfer);
        result != CURLE_OK) {
        return {HttpStep::OPEN_REQUEST, static_cast<uint32_t>(result), 0};
    }
    const CURLcode result = curl->easyPerform(handle.get());
    if (result != CURLE_OK) {
        return classifyFailure(*curl, handle.get(), result, transfer);
    }
    // Any complete answer counts as DONE, whatever its status: a 404 or a 302 is returned as its
    // number, not as a failure.
    long status = 0;
    curl->easyGetinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
    return {HttpStep::DONE, 0, static_cast<int>(status)};
}

} // namespace platform
