/*
 * Supplies the level-specific parts of the server role: the root's class, the debug overlay, a
 * digest of the state a joining peer gets, and the check of a loaded level. That check walks from
 * the root through the controller to its layers, lists and first objects, returning at the first
 * gap. An empty result means nothing was missing.
 */
#include "level/GameServer.h"

#include "actors/Santa.h"
#include "actors/Sleigh.h"
#include "app/Global.h"
#include "core/Ryx.h"
#include "level/GameController.h"
#include "level/LevelFingerprint.h"
#include "level/MyRootObject.h"
#include "net/Packet.h"
#include "object/EventDispatcher.h"

namespace {

constexpr float DEBUG_OVERLAY_X = -390.0f;
constexpr float DEBUG_OVERLAY_Y = 280.0f;

// A null or empty list gives false. Only the first child counts, as in GameController::findHero,
// so a Santa in second place fails; a subclass passes.
bool isFirstChildOf(const RyxBase* list, const RuntimeClass& objectClass) {
    const auto* first = list ? static_cast<const RyxBase*>(list->firstChild) : nullptr;
    return first && first->getClass()->isKindOf(&objectClass);
}

std::u16string checkController(GameController& controller) {
    if (!controller.contextBackground || !controller.contextGame || !controller.contextHUD) {
        return u"the level controller lacks a layer";
    }
    for (RyxBase** list : controller.listsInLayerOrder()) {
        if (!*list) {
            return u"the level controller lacks a list";
        }
    }
    if (!isFirstChildOf(controller.santaList, Santa::classRecord)) {
        return u"no Santa";
    }
    if (!isFirstChildOf(controller.sleighList, Sleigh::classRecord)) {
        return u"no sleigh";
    }
    return std::u16string();
}

} // namespace

GameServer::GameServer(int hostKind, int maxPlayers, std::u16string gameId, double version,
                       std::u16string playerName)
    : Server(hostKind, maxPlayers, std::move(gameId), version, std::move(playerName), NETWORK_TICK_INTERVAL) {
    if (ryx->pEventDispatcher) {
        ryx->pEventDispatcher->roleLink.link(this);
    }
}

GameServer::~GameServer() = default;

void GameServer::render() {
    NetRole::render();
    // The overlay's font comes from global, so both pointers are needed.
    if (root && global) {
        drawDebugOverlay(V3(DEBUG_OVERLAY_X, DEBUG_OVERLAY_Y, 0.0f), global->fontTiny);
    }
}

void GameServer::onConnect(Node* peer) {
    // This packet is filled only to be hashed and ends with the call; a later peer's digest
    // replaces it.
    Packet state(Packet::NETWORK, -1);
    sendInitialState(&state);
    joinedStateDigest = md5Hex(state.data(), static_cast<size_t>(state.getLength()));
    Server::onConnect(peer);
}

RootObject* GameServer::createRootObject() {
    return new MyRootObject;
}

std::u16string GameServer::checkLoadedLevel() {
    RyxBase* first = lookupObject(ROOT_UID);
    // The object must be root itself, and the class test makes the cast below valid.
    if (!first || first != root || !first->getClass()->isKindOf(&MyRootObject::classRecord)) {
        return u"no level root";
    }
    auto* levelRoot = static_cast<MyRootObject*>(first);
    if (!levelRoot->playerInfoList) {
        return u"no player list";
    }
    if (!levelRoot->gameController) {
        return u"no level controller";
    }
    return checkController(*levelRoot->gameController);
}
