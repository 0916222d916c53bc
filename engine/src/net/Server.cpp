/*
 * Builds a server's object tree at start, either by replaying a level packet or from a fresh root,
 * and sends the whole registry to each peer that connects. Both level paths bar new registrations
 * while the packet is processed and permit them again before postReplicateGlobalAll. The checked
 * path adds a verdict on the packet and the tree, and empties the registry when that fails.
 */
#include "net/Server.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "net/RoleScope.h"
#include "object/RootObject.h"
#include "util/Random.h"

namespace {

// Two engine random values r1 and r2 as r2 * 65536 + r1, never the out-of-band marker.
int32_t drawHostUID() {
    uint32_t uid = random32();
    while (uid == NetHost::OUT_OF_BAND_MARKER) {
        uid = random32();
    }
    return static_cast<int32_t>(uid);
}

} // namespace

Server::Server(int hostKind, int maxPlayers, std::u16string gameId, double version, std::u16string playerName,
               double networkTickInterval)
    : NetRole(hostKind, true, std::move(gameId), version, std::move(playerName), networkTickInterval) {
    this->maxPlayers = maxPlayers;
    hostUID = drawHostUID();
}

Server::~Server() {
    RYX_LOG(u"SERVER stop");
}

void Server::start(Packet* level) {
    RYX_ASSERT(connection != NULL);
    if (level) {
        startFromLevel(*level);
    } else {
        startEmpty();
    }
}

void Server::startFromLevel(Packet& level) {
    RoleScope scope(this, ReplicationRole::current());
    bAllowNewObjectRegistations = false;
    processPacket(level);
    bAllowNewObjectRegistations = true;
    postReplicateGlobalAll();
}

bool Server::startChecked(Packet& level, std::u16string& failure) {
    RYX_ASSERT(connection != NULL);
    RoleScope scope(this, ReplicationRole::current());
    level.setChecked(true);
    bAllowNewObjectRegistations = false;
    bReadingLevel = true;
    // Emptied first, so that the loop further down handles no UID left from an earlier load.
    copiedLevelUIDs.clear();
    processPacket(level);
    bReadingLevel = false;
    countLevelCommands();
    levelHolders.clear();
    // Corruption is tested first, so checkLoadedLevel never judges the tree of a damaged packet;
    // an empty text counts as success.
    failure = level.isCorrupt() ? level.getCorruptionText() : checkLoadedLevel();
    if (!failure.empty()) {
        copiedLevelUIDs.clear();
        endRegisteredObjects();
        bAllowNewObjectRegistations = true;
        return false;
    }
    // Each UID is looked up at its turn, so a copy that is no longer registered is passed over.
    for (int32_t uid : copiedLevelUIDs) {
        if (RyxBase* object = lookupObject(uid)) {
            object->netPostReplicate();
        }
    }
    copiedLevelUIDs.clear();
    bAllowNewObjectRegistations = true;
    postReplicateGlobalAll();
    return true;
}

void Server::startEmpty() {
    RootObject* newRoot = createRootObject();
    // Registered before start runs, so the root already has its UID there.
    registerObject(newRoot, ROOT_UID);
    newRoot->start();
    newRoot->netPostReplicate();
}

void Server::onConnect(Node* peer) {
    Packet state(Packet::NETWORK, -1);
    sendInitialState(&state);
    // The state goes out before the root hears of the peer, so anything onNodeConnect sends is
    // issued after it.
    sendMessage(state, peer);
    RYX_LOG(u"Sending initial client state: %d bytes", state.getLength());
    if (root) {
        root->onNodeConnect(peer);
    }
}

void Server::onDisconnect(Node* peer) {
    if (root) {
        root->onNodeDisconnect(peer);
    }
}
