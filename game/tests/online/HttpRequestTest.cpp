/*
 * Checks the HTTP request class on its own, from the bytes of the multipart body to the way a
 * request ends. A request is created, given fields, started and then waited for, since a worker
 * does the transfer while the caller watches the state. It ends as DONE with the reply in the
 * response, or as FAILED with a reason in the status text. A local server plays the other side and
 * can answer, stall, stay silent or hang up, and it records what it received.
 */
#include "online/HttpRequest.h"
#include "online/HttpWorkers.h"
#include "support/LoopbackHttpServer.h"
#include "support/OnlineTestSupport.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Reply = LoopbackHttpServer::Reply;

const std::string CRLF = "\r\n";
// The boundary is 27 dashes and 13 more characters, 40 in all. These constants build on each
// other, so their order matters: within one source file they are initialised from top to bottom.
const std::string EXPECTED_BOUNDARY = std::string(27, '-') + "7d33992b80330";
// The leading line break ends the data of the part before, so part data is written without one of
// its own. A delimiter takes 2 + 2 + 40 + 2 = 46 bytes, and the closing one 48 because of its two
// extra dashes.
const std::string DELIMITER = CRLF + "--" + EXPECTED_BOUNDARY + CRLF;
const std::string CLOSING = CRLF + "--" + EXPECTED_BOUNDARY + "--" + CRLF;

class HttpRequestTest : public ::testing::Test {
  protected:
    std::shared_ptr<HttpRequest> request(const std::string& path = "/fvl/nettest.php") {
        // Shared ownership lets the worker keep the request alive after the caller has let go of
        // it.
        auto created = HttpRequest::create(utf8ToWide(server.address()), utf8ToWide(path));
        // Short limits keep a hanging transfer from holding up the tests; a test that needs a
        // different total limit sets it before start().
        created->connectTimeoutMs = 2000;
        created->totalTimeoutMs = 5000;
        return created;
    }

    // Starts the request and waits for its end; the final state.
    int32_t run(HttpRequest& started) {
        started.start();
        const std::optional<int32_t> state = waitForResult(started);
        EXPECT_TRUE(state.has_value()) << "the request never ended";
        // RUNNING stands in for a wait that gave up, so a comparison with DONE or FAILED then
        // fails as well.
        return state.value_or(HttpRequest::RUNNING);
    }

    ScopedNoProxy noProxy;
    LoopbackHttpServer server;
};

TEST_F(HttpRequestTest, StandardFieldsMakeTheDocumentedParts) {
    auto standard = request();
    standard->addStandardFields();
    const std::string gameVersion =
        DELIMITER + "Content-Disposition: form-data; name=\"gameVersion\"" + CRLF + CRLF + "1.11";
    ASSERT_EQ(gameVersion.size(), 104u);
    const std::string expected = DELIMITER + "Content-Disposition: form-data; name=\"platform\"\r\n\r\nWIN" +
                                 DELIMITER + "Content-Disposition: form-data; name=\"gameName\"\r\n\r\nFVL" +
                                 gameVersion + DELIMITER +
                                 "Content-Disposition: form-data; name=\"gamePatch\"\r\n\r\np";
    EXPECT_EQ(bufferText(standard->body), expected);
    // With no host there is nowhere to send to, but start() still appends the closing delimiter,
    // so the finished body can be examined.
    standard->host.clear();
    standard->start();
    EXPECT_EQ(bufferText(standard->body), expected + CLOSING);
    EXPECT_EQ(std::string(HttpRequest::BOUNDARY), EXPECTED_BOUNDARY);
    // The four parts take 100 + 100 + 104 + 99 = 403 bytes, and the closing delimiter adds 48.
    EXPECT_EQ(standard->body.size, 451);
}

TEST_F(HttpRequestTest, FilePartsCarryTheirFileNameAndEmptyFieldsKeepTheirHeader) {
    auto parts = request();
    const uint8_t bytes[] = {0, 1, 2};
    parts->addField(bytes, 3, u"HSTfile", u"FVL.hst");
    // A null pointer with length 0 is a valid empty field. It has no file name, so it gets neither
    // the filename attribute nor a Content-Type line.
    parts->addField(nullptr, 0, u"empty", u"");
    const std::string expected = DELIMITER +
                                 "Content-Disposition: form-data; name=\"HSTfile\"; filename=\"FVL.hst\"\r\n"
                                 "Content-Type: application/octet-stream\r\n\r\n" +
                                 std::string("\0\1\2", 3) + DELIMITER +
                                 "Content-Disposition: form-data; name=\"empty\"\r\n\r\n";
    EXPECT_EQ(bufferText(parts->body), expected);
}

TEST_F(HttpRequestTest, SendsExactlyTheDocumentedHeaders) {
    const std::vector<std::string> expected = {
        "Host: 127.0.0.1:" + std::to_string(server.port()),
        "User-Agent: FVL",
        "Accept: */*",
        "Content-Type: multipart/form-data; boundary=---------------------------7d33992b80330",
        "Pragma: no-cache",
    };
    server.setDefaultReply(Reply::withStatus(200, "OK"));
    // No file, a tiny one and a large one must lead to the same headers apart from the length.
    // Large uploads are worth a case because some HTTP libraries add an Expect header to them.
    for (const int32_t fileSize : {0, 10, 1'500'000}) {
        auto posted = request();
        posted->addStandardFields();
        if (fileSize > 0) {
            const std::vector<uint8_t> file(static_cast<size_t>(fileSize), 0x41);
            posted->addField(file.data(), fileSize, u"crashMiniDump", u"crash.FVL.mdmp");
        }
        ASSERT_EQ(run(*posted), HttpRequest::DONE) << bufferText(posted->response);
        const LoopbackHttpServer::Request received = server.requests().back();
        std::vector<std::string> headers = expected;
        // Read after the run, because start() lengthens the body by the closing delimiter.
        headers.push_back("Content-Length: " + std::to_string(posted->body.size));
        EXPECT_EQ(received.method, "POST");
        EXPECT_EQ(received.path, "/fvl/nettest.php");
        // Compares the whole list in order, so an added, missing or moved header fails.
        EXPECT_EQ(received.headers, headers) << "file of " << fileSize << " bytes";
        EXPECT_EQ(received.body, bufferText(posted->body));
    }
}

TEST_F(HttpRequestTest, WithoutPartsTheRequestIsAGetWithTheSameHeaders) {
    server.setDefaultReply(Reply::withStatus(200, "pong"));
    auto get = request("/fvl/ping");
    ASSERT_EQ(run(*get), HttpRequest::DONE);
    EXPECT_EQ(get->body.data, nullptr);
    const LoopbackHttpServer::Request received = server.requests().at(0);
    EXPECT_EQ(received.method, "GET");
    EXPECT_EQ(received.header("Pragma"), "no-cache");
    // An absent header reads as an empty string, so this means that no length was sent.
    EXPECT_EQ(received.header("Content-Length"), "");
    EXPECT_TRUE(received.body.empty());
    EXPECT_EQ(bufferText(get->response), "pong");
}

struct ResultCase {
    const char* name;
    Reply reply;
    int32_t state;
    std::string text;
};

TEST_F(HttpRequestTest, ResultsByServerReply) {
    // The cases sit on both sides of each limit: 299 is still a success and 300 is not, and a
    // reply of 65536 bytes is accepted while one more byte fails the request.
    const std::vector<ResultCase> cases = {
        {"200", Reply::withStatus(200, "fine"), HttpRequest::DONE, "fine"},
        {"299", Reply::withStatus(299, "edge"), HttpRequest::DONE, "edge"},
        {"empty 200", Reply::withStatus(200), HttpRequest::DONE, ""},
        {"65,536 bytes", Reply::withStatus(200, std::string(65536, 'x')), HttpRequest::DONE,
         std::string(65536, 'x')},
        {"65,537 bytes", Reply::withStatus(200, std::string(65537, 'x')), HttpRequest::FAILED,
         "The server's reply is longer than 65536 bytes"},
        {"300", Reply::withStatus(300, "moved"), HttpRequest::FAILED, "Failed with HTTP status code 300"},
        {"302",
         Reply::of(Reply::Kind::RAW,
                   "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n"),
         HttpRequest::FAILED, "Failed with HTTP status code 302"},
        {"404", Reply::withStatus(404, "none"), HttpRequest::FAILED, "Failed with HTTP status code 404"},
        {"500", Reply::withStatus(500, "oops"), HttpRequest::FAILED, "Failed with HTTP status code 500"},
        {"stalled body", Reply::of(Reply::Kind::STALLED_BODY, "part"), HttpRequest::FAILED,
         "The server's reply was cut off by the time-out of 1000 ms"},
        {"garbage status line", Reply::of(Reply::Kind::RAW, "garbage\r\n\r\n"), HttpRequest::FAILED,
         "Could not query HTTP status code"},
    };
    size_t expectedRequests = 0;
    for (const ResultCase& c : cases) {
        server.setDefaultReply(c.reply);
        auto posted = request();
        posted->addStandardFields();
        // Set below the helper's 5000 ms because the stalled reply runs into this limit, and the
        // expected message quotes it.
        posted->totalTimeoutMs = 1000;
        const int32_t state = run(*posted);
        ++expectedRequests;
        EXPECT_EQ(state, c.state) << c.name;
        if (c.state == HttpRequest::DONE) {
            EXPECT_EQ(bufferText(posted->response), c.text) << c.name;
            EXPECT_TRUE(posted->statusText.empty()) << c.name;
        } else {
            // Searching backwards from position 0 can only match at the very start, so this tests
            // for a prefix and allows further detail behind it.
            EXPECT_EQ(wideToUtf8(posted->statusText).rfind(c.text, 0), 0u)
                << c.name << ": " << wideToUtf8(posted->statusText);
        }
        // The server's list grows over all cases. A followed redirect or a repeated attempt would
        // put it ahead of the count.
        EXPECT_EQ(server.requests().size(), expectedRequests) << c.name << ": one request, no redirect";
    }
}

TEST_F(HttpRequestTest, SilentServerTimesOutWithoutAnAnswer) {
    server.setDefaultReply(Reply::of(Reply::Kind::SILENT));
    auto posted = request();
    posted->addStandardFields();
    posted->totalTimeoutMs = 1000;
    ASSERT_EQ(run(*posted), HttpRequest::FAILED);
    // A server that sends nothing gets a different message from one whose reply breaks off
    // halfway.
    EXPECT_EQ(posted->statusText, u"The server did not answer within the time-out of 1000 ms");
}

TEST(HttpRequestConnectTest, ClosedPortAndUntrustedCertificateFailToConnect) {
    ScopedNoProxy noProxy;
    int closedPort = 0;
    {
        // The server lives just long enough to be given a free port. Once it is destroyed nothing
        // listens there, which makes the port a closed one.
        LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    LoopbackHttpServer selfSigned(LoopbackHttpServer::Security::SELF_SIGNED_TLS);
    const std::pair<std::string, std::u16string> cases[] = {
        {"http://127.0.0.1:" + std::to_string(closedPort), u"Could not connect (error 00000007)"},
        {selfSigned.address(), u"Could not connect (error 0000003c)"},
        {"ftp://127.0.0.1:" + std::to_string(closedPort), u"Could not connect (error 00000001)"},
    };
    for (const auto& [address, text] : cases) {
        auto posted = HttpRequest::create(utf8ToWide(address), u"/fvl/nettest.php");
        posted->addStandardFields();
        posted->start();
        // The wait may return no value at all, which never equals FAILED, so a request that does
        // not end is caught here too.
        ASSERT_EQ(waitForResult(*posted), HttpRequest::FAILED) << address;
        EXPECT_EQ(posted->statusText, text) << address;
    }
}

TEST_F(HttpRequestTest, EmptyAddressTurnsTheServicesOff) {
    auto off = HttpRequest::create(u"", u"/fvl/nettest.php");
    off->addStandardFields();
    off->start();
    // No waiting here: without an address, start() itself must set the final state.
    EXPECT_EQ(off->state.load(), HttpRequest::FAILED);
    EXPECT_EQ(off->statusText, u"Online services are turned off.");
    // Gives a stray request 200 ms to show up before concluding that nothing was sent.
    EXPECT_FALSE(server.waitForRequests(1, 200));
}

TEST_F(HttpRequestTest, ServerClosingDuringALargeUploadFailsTheRequestOnly) {
    server.setDefaultReply(Reply::of(Reply::Kind::EARLY_CLOSE));
    auto posted = request();
    posted->addStandardFields();
    // Large enough for the upload to be still under way when the server closes the connection, so
    // the failure falls in the sending stage.
    const std::vector<uint8_t> file(8'000'000, 0x5A);
    posted->addField(file.data(), static_cast<int32_t>(file.size()), u"crashMiniDump", u"crash.FVL.mdmp");
    EXPECT_EQ(run(*posted), HttpRequest::FAILED);
    EXPECT_EQ(wideToUtf8(posted->statusText).rfind("Could not send request", 0), 0u)
        << wideToUtf8(posted->statusText);
}

TEST_F(HttpRequestTest, DroppedOwnerLeavesTheRequestToItsWorker) {
    server.setDefaultReply(Reply::of(Reply::Kind::SILENT));
    std::weak_ptr<HttpRequest> watched;
    {
        auto posted = request();
        posted->addStandardFields();
        posted->totalTimeoutMs = 500;
        // A weak pointer watches the request without keeping it alive. At the end of this block
        // the test's only owning pointer is gone.
        watched = posted;
        posted->start();
    }
    // The request arrives although its owner has dropped it. The silent server then leaves it to
    // the 500 ms limit to end the transfer, after which the worker must release the last
    // reference.
    ASSERT_TRUE(server.waitForRequests(1, 5000));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!watched.expired() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(watched.expired());
}

TEST_F(HttpRequestTest, ProgramEndAbortsWaitingRequests) {
    server.setDefaultReply(Reply::of(Reply::Kind::SILENT));
    // Created without the helper, so that the helper's 5000 ms limit cannot be what ends the
    // request.
    auto posted = HttpRequest::create(utf8ToWide(server.address()), u"/fvl/nettest.php");
    posted->addStandardFields();
    posted->start();
    // The request has to be in flight before the abort, or there would be nothing waiting to
    // interrupt.
    ASSERT_TRUE(server.waitForRequests(1, 5000));
    const auto started = std::chrono::steady_clock::now();
    HttpWorkers::abortAndJoinAll();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // The workers have been joined by now, so the state is final and can be read without waiting.
    EXPECT_EQ(posted->state.load(), HttpRequest::FAILED);
}

} // namespace
