// ryxtool join: a client role that joins a level served by "ryxtool play --serve".
#include "RyxToolCommands.h"
#include "app/HeadlessGame.h"
#include "core/Ryx.h"
#include "level/LevelFingerprint.h"
#include "net/NetAddress.h"
#include "net/NetConnection.h"
#include "net/NetRole.h"
#include "net/Packet.h"
#include "net/RyxNetwork.h"
#include "util/StringUtils.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace {

// 1/32 has an exact binary value, so adding it tick after tick builds up no rounding error; 32
// ticks make one second.
constexpr double STEP = 1.0 / 32.0;
constexpr double JOIN_DEFAULT_TIMEOUT = 5.0;

// A client of the level: it asks to join and notes the digest of the first message, the level's state.
class JoinClient : public NetRole {
  public:
    JoinClient() : NetRole(2, false, u"FVL", 1.11, u"ryxtool", 0.05) {
        maxPlayers = 1;
        NetAddress local;
        local.setBoth(0, u"localhost");
        connection = new NetConnection(local);
        bOwnsConnection = true;
    }

    // The fields go out in a fixed order: marker, command, game id, version, player name.
    // runJoinCommand calls this once, before the first tick.
    void sendConnectRequest(const NetAddress& server) {
        Packet request(Packet::NETWORK, Packet::BUFFERSIZE);
        uint32_t marker = OUT_OF_BAND_MARKER;
        uint32_t command = CONNECT_REQUEST;
        request.doDWORD(marker);
        request.doDWORD(command);
        request.doUString(gameId, MAX_GAME_ID_LENGTH);
        request.doFloat(version);
        request.doUString(playerName, MAX_PLAYER_NAME_LENGTH);
        connection->sendRaw(request, server);
    }

    void processPacket(Packet& message) override {
        // An MD5 text is never empty, so an empty digest means that no message has come yet. The
        // digest is taken before the base class reads the packet, and later messages leave it as
        // it is.
        if (stateDigest.empty()) {
            stateDigest = md5Hex(message.data(), static_cast<size_t>(message.getLength()));
        }
        NetRole::processPacket(message);
    }

    std::string stateDigest;
};

struct JoinSettings {
    std::string server;
    std::string program = FROSTVALE_PROGRAM_FOLDER;
    std::string log;
    int ticks = 0;
    bool bHash = false;
    double timeout = JOIN_DEFAULT_TIMEOUT;
};

// Starts at 1 because args[0] is the command itself. An option that lacks its value falls through
// to the last branch and is refused, and so is a second plain word once the server is set.
std::optional<JoinSettings> joinSettings(const std::vector<std::string>& args) {
    JoinSettings settings;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--hash") {
            settings.bHash = true;
        } else if (arg == "--program" && i + 1 < args.size()) {
            settings.program = args[++i];
        } else if (arg == "--log" && i + 1 < args.size()) {
            settings.log = args[++i];
        } else if ((arg == "--ticks" || arg == "--timeout") && i + 1 < args.size()) {
            char* end = nullptr;
            const double value = std::strtod(args[++i].c_str(), &end);
            // Written as !(value >= 0) so that NaN, which compares false with everything, is
            // refused along with negative numbers.
            if (*end != '\0' || !(value >= 0)) {
                return std::nullopt;
            }
            if (arg == "--ticks") {
                settings.ticks = static_cast<int>(value);
            } else {
                settings.timeout = value;
            }
        } else if (arg.rfind("--", 0) != 0 && settings.server.empty()) {
            settings.server = arg;
        } else {
            return std::nullopt;
        }
    }
    // A server that was never given is empty and has no colon, so this one test covers both cases.
    // Zero passes the loop above for either number, but only ticks may stay zero.
    if (settings.server.find(':') == std::string::npos || !(settings.timeout > 0)) {
        return std::nullopt;
    }
    return settings;
}

} // namespace

int runJoinCommand(const std::vector<std::string>& args) {
    const std::optional<JoinSettings> settings = joinSettings(args);
    if (!settings) {
        return RYXTOOL_EXIT_USAGE;
    }
    // mkdtemp writes the folder's name into this array and returns a pointer to it, so the array
    // must be writable and outlive home. The variable is set before the game is made, so the game
    // starts with the scratch folder as its data home.
    char pattern[] = "/tmp/ryxtool-join-XXXXXX";
    const char* home = mkdtemp(pattern);
    if (home) {
        setenv("XDG_DATA_HOME", home, 1);
    }
    {
        // The inner block destroys the client first and then the game, both before the scratch
        // folder is removed below.
        HeadlessGame::Options options;
        options.programFolder = utf8ToWide(settings->program + "/");
        options.logPath = utf8ToWide(settings->log);
        HeadlessGame game(options);
        if (!game.runLoader(STEP)) {
            std::fprintf(stderr, "ryxtool: the game's content did not load\n");
            return RYXTOOL_EXIT_FAULT;
        }
        (*game.engine)->pRyxNetwork->bEmulateLocalhost = false;
        JoinClient client;
        NetAddress server;
        server.setFromString(utf8ToWide(settings->server));
        client.sendConnectRequest(server);
        // The timeout runs on real time, while time and game.seconds count steps.
        const auto start = std::chrono::steady_clock::now();
        double time = 0;
        while (client.stateDigest.empty()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(settings->timeout)) {
                std::fprintf(stderr, "ryxtool: no level state from %s\n", settings->server.c_str());
                return RYXTOOL_EXIT_FAULT;
            }
            // The sleep gives the server real time to answer between two polls.
            std::this_thread::sleep_for(std::chrono::duration<double>(STEP));
            game.seconds += STEP;
            time += STEP;
            client.tick(time, STEP);
        }
        std::printf("tree %s\n", client.stateDigest.c_str());
        // These ticks run without sleeping: 64 of them advance the clocks by 2 seconds at once.
        for (int tick = 0; tick < settings->ticks; ++tick) {
            game.seconds += STEP;
            time += STEP;
            client.tick(time, STEP);
        }
        // The fingerprint comes after the extra ticks, so it depends on their number; the tree
        // digest does not.
        if (settings->bHash) {
            std::printf("hash %s\n", levelFingerprint(client).c_str());
        }
    }
    if (home) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return EXIT_SUCCESS;
}
