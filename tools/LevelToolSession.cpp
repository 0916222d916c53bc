/*
 * Starts the headless game and uses it to create, load and export levels. The constructor runs the
 * loader and keeps the outcome in bLoaded, which callers have to look at because a failed load
 * does not throw. loadLevel takes its server from makeEditingServer, then feeds it the file's
 * bytes through a Packet. The static helpers work on such a server and touch no session state.
 */
#include "LevelToolSession.h"

#include "LevelMinimap.h"
#include "app/HeadlessGame.h"
#include "image/MemoryImageFile.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/MyRootObject.h"
#include "net/NetAddress.h"
#include "net/NetConnection.h"
#include "net/Packet.h"
#include "net/RoleScope.h"
#include "util/StringUtils.h"

#include <filesystem>

#ifndef FROSTVALE_PROGRAM_FOLDER
// Falls back to the current directory when the build names no folder.
#define FROSTVALE_PROGRAM_FOLDER "."
#endif

namespace {
constexpr double LOADER_STEP = 1.0 / 32.0;
constexpr uint32_t BUILD_SEED = 1;
} // namespace

LevelToolSession::LevelToolSession(const std::string& programFolder) {
    HeadlessGame::Options options;
    std::string program = programFolder.empty() ? FROSTVALE_PROGRAM_FOLDER : programFolder;
    // The folder is passed on with a trailing slash, so "." becomes "./".
    if (program.back() != '/') {
        program += '/';
    }
    options.programFolder = utf8ToWide(program);
    options.randomSeed = BUILD_SEED;
    game = std::make_unique<HeadlessGame>(options);
    bLoaded = game->runLoader(LOADER_STEP);
}

// Defined here because the header only declares HeadlessGame, and unique_ptr needs the complete
// type to delete it.
LevelToolSession::~LevelToolSession() = default;

std::unique_ptr<GameServer> LevelToolSession::makeEditingServer() {
    auto server =
        std::make_unique<GameServer>(ContextLevelManager::HOST_KIND, ContextLevelManager::MAX_PLAYERS,
                                     ContextLevelManager::GAME_ID, 1.11, u"ryxtool");
    // Before anything else: the controller skips the boundary and the generated objects in edit mode.
    server->bEditing = true;
    NetAddress address;
    address.setBoth(0, ContextLevelManager::HOST_NAME);
    server->connection = new NetConnection(address);
    // The connection is a plain new; this flag marks the server as its owner.
    server->bOwnsConnection = true;
    return server;
}

std::unique_ptr<GameServer> LevelToolSession::loadLevel(const std::string& path, bool bEditing,
                                                        std::string& failure) {
    std::vector<uint8_t> bytes;
    std::u16string reason;
    if (!ContextLevelManager::readLevelFile(utf8ToWide(path), bytes, reason)) {
        failure = path + ": " + wideToUtf8(reason);
        return nullptr;
    }
    std::unique_ptr<GameServer> server = makeEditingServer();
    // Replaces the true set by makeEditingServer, and has to come before startChecked, since the
    // controller looks at the flag to decide what to generate.
    server->bEditing = bEditing;
    Packet level(ContextLevelManager::LEVEL_PACKET_FLAGS, static_cast<int>(bytes.size()));
    level.writeBytes(bytes.data(), static_cast<int>(bytes.size()));
    // Writing leaves the packet at its end; the start has to read from the first byte.
    level.rewindToRead();
    if (!server->startChecked(level, reason)) {
        failure = path + ": " + wideToUtf8(reason);
        return nullptr;
    }
    return server;
}

std::vector<uint8_t> LevelToolSession::levelBytes(GameServer& server) {
    RoleScope scope(&server, nullptr);
    Packet level(ContextLevelManager::LEVEL_PACKET_FLAGS, ContextLevelManager::MAX_LEVEL_FILE_SIZE);
    server.sendInitialState(&level);
    // Copies just the length written, not the packet's full capacity.
    return std::vector<uint8_t>(level.data(), level.data() + level.getLength());
}

GameController& LevelToolSession::controllerOf(GameServer& server) {
    // Neither the cast nor the pointers are checked: the root must already be a MyRootObject with
    // its controller set.
    return *static_cast<MyRootObject*>(server.root)->gameController;
}

bool LevelToolSession::saveMinimap(GameServer& server, const std::string& path) {
    RoleScope scope(&server, nullptr);
    levelminimap::render(controllerOf(server))->saveTGA(utf8ToWide(path));
    // The result comes from looking for the file on disk after the save.
    return std::filesystem::exists(path);
}
