/*
 * Starts an editing server on a new level and hands out its controller for changes, then
 * serialises the server's initial state into bytes on request.
 */
#include "support/LevelMaker.h"

#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/MyRootObject.h"
#include "net/NetAddress.h"
#include "net/NetConnection.h"
#include "net/Packet.h"

namespace {}

LevelMaker::LevelMaker(const char16_t* name)
    : maker(ContextLevelManager::HOST_KIND, ContextLevelManager::MAX_PLAYERS, ContextLevelManager::GAME_ID,
            1.11, name) {
    maker.bEditing = true;
    NetAddress address;
    address.setBoth(0, ContextLevelManager::HOST_NAME);
    maker.connection = new NetConnection(address);
    maker.bOwnsConnection = true;
    maker.start(nullptr);
    // Entered only once the server has started. As scope is declared after maker, it is destroyed
    // first, while the server still exists.
    scope.emplace(&maker, nullptr);
}

GameController& LevelMaker::controller() const {
    return *static_cast<MyRootObject*>(maker.root)->gameController;
}

std::vector<uint8_t> LevelMaker::levelBytes(int maxSize) {
    Packet level(Packet::LEVEL_FILE, maxSize);
    maker.sendInitialState(&level);
    return std::vector<uint8_t>(level.data(), level.data() + level.getLength());
}
