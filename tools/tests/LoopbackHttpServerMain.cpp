// The loopback HTTP server as a program, for the end-to-end tests of the online screens.
//   loopback_http_server PORTFILE REQUESTFOLDER [--reply PATH STATUS BODYFILE | --silent PATH]...
// Writes its port to PORTFILE once it listens, keeps each request as REQUESTFOLDER/N.head (method, path
// and header lines) and N.body, answers by path (200 with an empty body by default) and runs until
// SIGTERM or SIGINT.

#include "support/LoopbackHttpServer.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& content) {
    const std::string temporary = path + ".part";
    std::ofstream(temporary, std::ios::binary) << content;
    std::rename(temporary.c_str(), path.c_str());
}

bool configure(LoopbackHttpServer& server, int argc, char** argv) {
    using Reply = LoopbackHttpServer::Reply;
    for (int i = 3; i < argc;) {
        const std::string option = argv[i];
        if (option == "--reply" && i + 3 < argc) {
            server.setReply(argv[i + 1], Reply::withStatus(std::atoi(argv[i + 2]), readFile(argv[i + 3])));
            i += 4;
        } else if (option == "--silent" && i + 1 < argc) {
            server.setReply(argv[i + 1], Reply::of(Reply::Kind::SILENT));
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

void saveRequest(const std::string& folder, size_t index, const LoopbackHttpServer::Request& request) {
    std::string head = request.method + " " + request.path + "\n";
    for (const std::string& line : request.headers) {
        head += line + "\n";
    }
    const std::string stem = folder + "/" + std::to_string(index);
    writeFile(stem + ".body", request.body);
    writeFile(stem + ".head", head);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s PORTFILE REQUESTFOLDER [--reply PATH STATUS BODYFILE | --silent PATH]...\n",
                     argv[0]);
        return 2;
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    LoopbackHttpServer server;
    if (!configure(server, argc, argv)) {
        std::fprintf(stderr, "%s: bad options\n", argv[0]);
        return 2;
    }
    writeFile(argv[1], std::to_string(server.port()) + "\n");
    // Saves what came in, a tenth of a second at a time, until a stop signal.
    const timespec pollInterval{0, 100'000'000};
    size_t saved = 0;
    do {
        const std::vector<LoopbackHttpServer::Request> received = server.requests();
        for (; saved < received.size(); ++saved) {
            saveRequest(argv[2], saved, received[saved]);
        }
    } while (sigtimedwait(&stopSignals, nullptr, &pollInterval) < 0);
    return 0;
}
