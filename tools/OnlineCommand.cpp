// ryxtool online: the online services' request bodies, the connection test's reading of a reply, and real
// requests to a web-service address.

#include "RyxToolCommands.h"
#include "io/FileUtils.h"
#include "io/SignedDataFile.h"
#include "online/CrashReportFiles.h"
#include "online/HttpRequest.h"
#include "online/HttpWorkers.h"
#include "online/NetTestReply.h"
#include "online/OnlineRequests.h"
#include "online/ReplyText.h"
#include "records/GameConfiguration.h"
#include "util/StringUtils.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>

namespace {

constexpr double DEFAULT_SEND_TIMEOUT_SECONDS = 60.0;

// The settings file as the game holds it after loading: checked, validated, this machine's id.
std::optional<GameConfiguration> loadSettings(const std::string& path) {
    const std::filesystem::path file(path);
    GameConfiguration configuration{GameConfiguration::DefaultsOnly{}};
    std::array<uint8_t, GameConfiguration::SIZE> image{};
    // A bare file name has no parent path, so the current folder stands in for it.
    const std::string folder = file.parent_path().empty() ? "." : file.parent_path().string();
    if (!loadSignedDataFile(utf8ToWide(folder), utf8ToWide(file.filename().string()),
                            GameConfiguration::VERSION, image.data(), GameConfiguration::SIZE)) {
        std::fprintf(stderr, "ryxtool: %s: not a settings file (FVL.hst) that checks out\n", path.c_str());
        return std::nullopt;
    }
    // The order matters: the image is read first, then validated, and the machine id is set last
    // so that it replaces whatever the image left there.
    configuration.readFrom(image.data());
    configuration.validate();
    configuration.machineId = getMachineId();
    return configuration;
}

std::u16string folderWithSeparator(const std::string& folder) {
    std::u16string wide = utf8ToWide(folder);
    // The empty test must come first, because back() on an empty string is undefined. "logs"
    // becomes "logs/", while "logs/" stays as it is.
    if (wide.empty() || wide.back() != u'/') {
        wide += u'/';
    }
    return wide;
}

// The request of a kind ("nettest", "scores FILE", "crash FOLDER") from the arguments at index; null for
// bad usage, or with bFault set when the operand is unusable (reported).
std::shared_ptr<HttpRequest> buildRequest(const std::u16string& host, const std::vector<std::string>& args,
                                          size_t& index, bool& bFault) {
    if (index >= args.size()) {
        return nullptr;
    }
    // The index moves past each argument used, so the caller can tell afterwards whether anything
    // is left over.
    const std::string& kind = args[index++];
    if (kind == "nettest") {
        return makeNetTestRequest(host);
    }
    // An unknown kind and a missing operand both count as bad usage. Past this point the kind is
    // either scores or crash.
    if (index >= args.size() || (kind != "scores" && kind != "crash")) {
        return nullptr;
    }
    const std::string& operand = args[index++];
    if (kind == "scores") {
        const std::optional<GameConfiguration> configuration = loadSettings(operand);
        // The flag is written only on this path, so callers must start it at false. It is what
        // separates an unusable settings file from bad usage, as both return null.
        bFault = !configuration;
        return configuration ? makeScoreUploadRequest(host, *configuration) : nullptr;
    }
    auto request = HttpRequest::create(host, CRASH_REPORT_PATH);
    request->addStandardFields();
    CrashReportFiles::addTo(*request, folderWithSeparator(operand));
    return request;
}

int writeBody(const std::vector<std::string>& args) {
    size_t index = 1;
    bool bFault = false;
    // The host is left empty because this request is written out and never started.
    const std::shared_ptr<HttpRequest> request = buildRequest(u"", args, index, bFault);
    // Tested before the null request, which would otherwise turn an unusable operand into a usage
    // error.
    if (bFault) {
        return RYXTOOL_EXIT_FAULT;
    }
    if (!request || index != args.size()) {
        return RYXTOOL_EXIT_USAGE;
    }
    // The body has to be closed after its last field and before its data and size are read.
    request->closeBody();
    std::fwrite(request->body.data, 1, static_cast<size_t>(request->body.size), stdout);
    return EXIT_SUCCESS;
}

int printReply(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        return RYXTOOL_EXIT_USAGE;
    }
    std::ifstream file(args[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "ryxtool: %s: missing\n", args[1].c_str());
        return RYXTOOL_EXIT_FAULT;
    }
    // Read as plain chars and stored as uint8_t, so bytes from 128 up keep their value even where
    // char is signed. The braces also keep this from being parsed as a function declaration.
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const NetTestReply reply(bytes.data(), bytes.size());
    for (const std::u16string& line : reply.linesToShow) {
        std::printf("show: %s\n", wideToUtf8(line).c_str());
    }
    for (const std::u16string& line : reply.logLines) {
        std::printf("log: %s\n", wideToUtf8(line).c_str());
    }
    // Stands in when the reply gives no master server, so the line is printed in either case.
    NetAddress cleared;
    cleared.port = 0;
    std::printf("masterServer = %s\n", wideToUtf8(reply.masterServer.value_or(cleared).toString()).c_str());
    return EXIT_SUCCESS;
}

// Accepts either nothing more or exactly "--timeout SECONDS" at the end. For "send HOST nettest
// --timeout 5" the index is 3 and the size 5, so 3 + 2 fits; an extra argument breaks the sum and
// gives nullopt. Zero, negative and unreadable numbers give nullopt too.
std::optional<double> timeoutArgument(const std::vector<std::string>& args, size_t index) {
    if (index == args.size()) {
        return DEFAULT_SEND_TIMEOUT_SECONDS;
    }
    if (index + 2 != args.size() || args[index] != "--timeout") {
        return std::nullopt;
    }
    const std::optional<double> seconds = scanDouble(utf8ToWide(args[index + 1]));
    if (!seconds || *seconds <= 0.0) {
        return std::nullopt;
    }
    return seconds;
}

int send(const std::vector<std::string>& args) {
    if (args.size() < 3) {
        return RYXTOOL_EXIT_USAGE;
    }
    // Skips the subcommand and the host, so buildRequest starts at the kind.
    size_t index = 2;
    bool bFault = false;
    const std::shared_ptr<HttpRequest> request = buildRequest(utf8ToWide(args[1]), args, index, bFault);
    if (bFault) {
        return RYXTOOL_EXIT_FAULT;
    }
    // Must follow buildRequest, which leaves the index just after the request's own arguments.
    const std::optional<double> timeout = timeoutArgument(args, index);
    if (!request || !timeout) {
        return RYXTOOL_EXIT_USAGE;
    }
    // Seconds become whole milliseconds, 1.5 giving 1500. The connect limit is then lowered where
    // needed so that it never exceeds the total, and both are set before the request starts.
    request->totalTimeoutMs = static_cast<long>(*timeout * 1000.0);
    request->connectTimeoutMs = std::min(request->connectTimeoutMs, request->totalTimeoutMs);
    request->start();
    // Polls every 10 ms until the state leaves RUNNING. The acquire load makes what was written
    // before a matching release store visible here, which the reads of the status text and
    // response below depend on.
    while (request->state.load(std::memory_order_acquire) == HttpRequest::RUNNING) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int32_t state = request->state.load(std::memory_order_acquire);
    HttpWorkers::joinFinished();
    std::printf("state %d\n", state);
    // Any final state other than DONE prints the status text in place of the reply and ends as a
    // fault.
    if (state != HttpRequest::DONE) {
        std::printf("%s\n", wideToUtf8(request->statusText).c_str());
        return RYXTOOL_EXIT_FAULT;
    }
    for (const std::u16string& line :
         replyLines(request->response.data, static_cast<size_t>(request->response.size))) {
        std::printf("%s\n", wideToUtf8(line).c_str());
    }
    return EXIT_SUCCESS;
}

} // namespace

int runOnlineCommand(const std::vector<std::string>& args) {
    if (args.empty()) {
        return RYXTOOL_EXIT_USAGE;
    }
    if (args[0] == "body") {
        return writeBody(args);
    }
    if (args[0] == "reply") {
        return printReply(args);
    }
    if (args[0] == "send") {
        return send(args);
    }
    return RYXTOOL_EXIT_USAGE;
}
