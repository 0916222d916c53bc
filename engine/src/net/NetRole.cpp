/*
 * Keeps a registry of networked objects by UID and replicates them as a stream of commands: spawn,
 * named spawn, state copy and remote call. tick advances the role's time and, on a network tick,
 * takes in messages from peers or a demo, ticks the object tree and then flushes outPacket to the
 * peers. Incoming messages run through processPacket, which checks each command and dispatches it.
 * Writers and readers of a command must agree on field order, because commands carry no length to
 * skip by.
 */
#include "net/NetRole.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "net/DemoPlayback.h"
#include "net/DemoRecorder.h"
#include "net/NetConnection.h"
#include "net/RoleScope.h"
#include "object/RPC.h"
#include "object/RootObject.h"
#include "object/RuntimeClassManager.h"
#include "util/Random.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// resultCode once a demo playback has ended.
constexpr int32_t RESULT_DEMO_ENDED = 4;

// The first UID lies in 2..257.
constexpr uint32_t FIRST_UID_RANGE = 256;
constexpr int32_t FIRST_UID_BASE = 2;

// The counters are shared and keep running, so tick and render take a snapshot before their work
// and store the difference: 100 before and 130 after count as 30. The order of the entries is the
// index order of both statistics arrays.
std::array<int32_t, NetRole::FRAME_STATISTICS> frameStatistics() {
    return {ryx->stats.renderablesDrawn,   ryx->stats.renderablesConsidered, ryx->stats.vertices,
            ryx->stats.vertexBufferWrites, ryx->stats.visualUpdates,         ryx->stats.inverseTransforms,
            ryx->stats.collisions};
}

std::array<int32_t, NetRole::FRAME_STATISTICS>
statisticsSince(const std::array<int32_t, NetRole::FRAME_STATISTICS>& before) {
    std::array<int32_t, NetRole::FRAME_STATISTICS> change = frameStatistics();
    for (int i = 0; i < NetRole::FRAME_STATISTICS; ++i) {
        change[i] -= before[i];
    }
    return change;
}

} // namespace

// The class count is asserted because sendRPC indexes rpcCountNow by class index without a range
// test.
NetRole::NetRole(int hostKind, bool bServer, std::u16string gameId, double version, std::u16string playerName,
                 double networkTickInterval)
    : NetHost(hostKind, bServer, std::move(gameId), version, std::move(playerName)),
      nextObjectUID(static_cast<int32_t>(randomRange(FIRST_UID_RANGE)) + FIRST_UID_BASE),
      networkTickInterval(networkTickInterval) {
    // Remote calls are counted per class index.
    if (!(RuntimeClassManager::getInstance().classArray.size() < RPCCOUNT)) {
        raiseAssertionFailure(u"Assertion failed.",
                              "RuntimeClassManager::getInstance()->classArray.size() < RPCCOUNT",
                              RYX_FUNCTION_NAME, __FILE__, __LINE__);
    }
    setCurrent(this);
}

NetRole::~NetRole() {
    endRegisteredObjects();
}

// UIDs are reset and the registry emptied before the first delete, so no destructor finds a
// registered object. Deleting the children covers the tree under this role; objects without a
// parent are not reached that way and are collected beforehand, while their parent pointers can
// still be read.
void NetRole::endRegisteredObjects() {
    // Nothing is deleted through the network on the way out.
    std::vector<RyxBase*> outsideTree;
    for (const auto& [uid, object] : objectMap) {
        object->objectUID = -1;
        if (!object->parent) {
            outsideTree.push_back(object);
        }
    }
    objectMap.clear();
    root = nullptr;
    deleteChildren();
    for (RyxBase* object : outsideTree) {
        delete object;
    }
}

NetRole* NetRole::current() {
    ReplicationRole* THEROLE = ReplicationRole::current();
    RYX_ASSERT(THEROLE != NULL);
    NetRole* role = THEROLE->asNetRole();
    RYX_ASSERT(role != NULL);
    return role;
}

RyxBase* NetRole::lookupObject(int32_t uid) const {
    return objectMap.find(uid);
}

// For UIDs that must exist: a miss raises an error, whereas lookupObject just returns null.
RyxBase* NetRole::findObject(int32_t uid) {
    RyxBase* object = lookupObject(uid);
    if (!object) {
        RYX_ERROR(u"Could not find object ID %d", uid);
    }
    return object;
}

// A uid of zero or less asks for the next free number. With nextObjectUID at 40, uid 0 assigns 40
// and moves the counter to 41, while uid 7 assigns 7 and leaves it at 40. The object must not be
// registered yet.
void NetRole::registerObject(RyxBase* o, int32_t uid) {
    RYX_ASSERT(!o->isValidUID());
    if (uid == ROOT_UID) {
        RYX_ASSERT(root == NULL);
        RYX_ASSERT(o->getClass()->isKindOf(&RootObject::classRecord));
    }
    if (uid <= 0) {
        RYX_ASSERT(nextObjectUID > 0 && nextObjectUID < INT32_MAX);
    }
    const int32_t assigned = uid > 0 ? uid : nextObjectUID;
    const bool bUIDWasFree = objectMap.insert(assigned, o);
    RYX_ASSERT(bUIDWasFree);
    if (uid <= 0) {
        ++nextObjectUID;
    }
    o->objectUID = assigned;
    if (bServer && !bRPCRunsOnClient) {
        // The spawn carries the class but not the UID. The receiver numbers the object from its
        // own nextObjectUID, so both counters have to run in step.
        sendSpawn(o);
    }
    if (uid == ROOT_UID) {
        root = static_cast<RootObject*>(o);
        // As a child, the root is ticked, rendered and finally deleted together with this role.
        addChild(o);
    }
}

void NetRole::unregisterObject(RyxBase* o) {
    if (!o) {
        return;
    }
    RYX_ASSERT(o->isValidUID());
    // The entry is erased only if it still refers to this object, so a different object under the
    // same UID keeps its registration.
    if (objectMap.find(o->objectUID) == o) {
        objectMap.erase(o->objectUID);
    }
    o->objectUID = -1;
    if (o == root) {
        root = nullptr;
    }
}

void NetRole::netDelete(RyxBase* object) {
    RYX_ASSERT(root != NULL);
    root->netDelete(object);
}

void NetRole::writeCommand(Packet& packet, PacketCommand command) {
    uint8_t bits = static_cast<uint8_t>(command);
    packet.doBits(bits, COMMAND_BITS);
    // While a level is being read, commands are counted apart; countLevelCommands later adds them
    // to the connection's statistics.
    if (bReadingLevel) {
        ++levelCommandCounts[bits];
    } else if (connection) {
        ++connection->getCurrentStats()->commandCounts[bits];
    }
}

void NetRole::countLevelCommands() {
    if (connection) {
        NetStats& stats = *connection->getCurrentStats();
        for (size_t i = 0; i < levelCommandCounts.size(); ++i) {
            stats.commandCounts[i] += levelCommandCounts[i];
        }
    }
    // Cleared even without a connection, so the counts of one level never leak into the next.
    levelCommandCounts.fill(0);
}

void NetRole::sendSpawn(RyxBase* object) {
    writeCommand(outPacket, PacketCommand::SPAWNOBJ);
    RuntimeClass* objectClass = object->getClass();
    outPacket.doClassID(objectClass);
}

// executeCall reads the class first, because it must create the call before the call can read its
// own arguments.
void NetRole::sendRPC(RPC& call) {
    writeCommand(outPacket, PacketCommand::RPC);
    RuntimeClass* callClass = call.getClass();
    outPacket.doClassID(callClass);
    call.netSerialize(outPacket);
    ++rpcCountNow[static_cast<size_t>(callClass->index)];
}

// Spawns everything before copying any state, so an object's state can refer to any other object.
// UIDs 3 and 9 give spawn 3, spawn 9, copy 3, copy 9. Without a packet the commands go to
// outPacket and reach the peers with the next flush.
void NetRole::sendInitialState(Packet* packet) {
    Packet& target = packet ? *packet : outPacket;
    std::vector<std::pair<int32_t, RyxBase*>> objects(objectMap.begin(), objectMap.end());
    std::sort(objects.begin(), objects.end());
    for (auto& [uid, object] : objects) {
        writeCommand(target, PacketCommand::SPAWNNAMED);
        RuntimeClass* objectClass = object->getClass();
        target.doClassID(objectClass);
        target.doUInt(uid);
    }
    for (auto& [uid, object] : objects) {
        writeCommand(target, PacketCommand::COPYOBJ);
        target.doUInt(uid);
        object->netSerialize(target);
    }
}

// Works on a snapshot, since the calls may register or delete objects; those added meanwhile are
// not visited.
void NetRole::postReplicateGlobalAll() {
    std::vector<std::pair<int32_t, RyxBase*>> objects(objectMap.begin(), objectMap.end());
    // A level's dense UIDs come out of the registry in order already.
    if (!std::is_sorted(objects.begin(), objects.end())) {
        std::sort(objects.begin(), objects.end());
    }
    for (const auto& [uid, object] : objects) {
        // An earlier call may have deleted it.
        if (lookupObject(uid) == object) {
            object->netPostReplicateGlobal();
        }
    }
}

// Both arguments are ignored in favour of the engine's frame delta. Messages come in before the
// tree is ticked and the flush follows it, so reactions to a message leave in the same network
// tick. The call counts are then closed and restarted.
void NetRole::tick(double, double) {
    RoleScope scope(this, nullptr);
    const auto before = frameStatistics();
    frameStep = ryx->getFrameDelta();
    bNetworkTick = false;
    roleTime += frameStep;
    if (roleTime >= nextNetworkTick) {
        ++networkTickCount;
        bNetworkTick = true;
        advanceClock();
        takeInMessages();
    }
    RyxBase::tick(roleTime, frameStep);
    if (bNetworkTick) {
        flush();
        rpcCountLast = rpcCountNow;
        rpcCountNow.fill(0);
    }
    tickStatistics = statisticsSince(before);
}

// Moves the next tick past roleTime in whole intervals, so several missed ticks are made up by a
// single one. With an interval of 0.05, a due time of 1.00 and a roleTime of 1.02, the next is
// 1.05. Too far behind, the schedule restarts one interval from now. The interval must be positive
// for the loop to end.
void NetRole::advanceClock() {
    if (roleTime > nextNetworkTick + MAX_INTERVALS_BEHIND * networkTickInterval) {
        nextNetworkTick = roleTime + networkTickInterval;
        return;
    }
    while (nextNetworkTick <= roleTime) {
        nextNetworkTick += networkTickInterval;
    }
}

void NetRole::takeInMessages() {
    if (!pDemoPlayback) {
        service();
        return;
    }
    // Playback replaces the network entirely and feeds at most one recorded message per network
    // tick.
    if (std::unique_ptr<Packet> message = pDemoPlayback->next()) {
        processPacket(*message);
    }
    if (pDemoPlayback->bEnded) {
        resultCode = RESULT_DEMO_ENDED;
    }
}

void NetRole::render() {
    RoleScope scope(this, nullptr);
    const auto before = frameStatistics();
    RyxBase::render();
    renderStatistics = statisticsSince(before);
}

// An empty outPacket is sent too: each peer then gets one piece without payload, which still
// delivers the acknowledgement and any resend request.
void NetRole::flush() {
    sendToAll(outPacket);
    outPacket.reset();
}

void NetRole::processPacket(Packet& packet) {
    RYX_ASSERT(!packet.bWriting);
    // Recorded before parsing, so the demo holds the message whole even if part of it is dropped
    // below.
    if (pDemoRecorder) {
        pDemoRecorder->record(packet);
    }
    // A corrupt command ends the message, since the start of the next one can no longer be found.
    while (!packet.isAtEnd() && !packet.isCorrupt()) {
        uint8_t command = 0;
        packet.doBits(command, COMMAND_BITS);
        if (!packet.isCorrupt() && acceptsCommandFrom(packet, command)) {
            processCommand(packet, command);
        }
    }
    if (packet.isCorrupt()) {
        RYX_LOG(u"Dropped the rest of a message from %s: %s", packet.peerAddress.toString(),
                packet.getCorruptionText());
    }
}

// The restriction applies to checked packets on a server; clients and unchecked packets may use
// any command.
bool NetRole::acceptsCommandFrom(Packet& packet, int command) {
    if (!packet.isChecked() || !bServer) {
        return true;
    }
    const bool bCall = command == static_cast<int>(PacketCommand::RPC);
    // A level file holds only the objects and their state; a peer sends only calls.
    return RYX_PACKET_CHECK(packet, bReadingLevel ? !bCall : bCall);
}

// Decides whether child may be placed under adopter without closing a loop. It climbs from adopter
// towards the top and refuses if it meets child: when B lies under A, B cannot adopt A. The length
// limit refuses overlong chains and also ends a walk that would circle.
bool NetRole::acceptsLevelAdoption(RyxBase* adopter, RyxBase* child) {
    if (!bReadingLevel) {
        return false;
    }
    if (adopter->objectUID <= 0 && !adopter->parent && levelCopyTarget && adopter != levelCopyTarget) {
        // An adopter with neither UID nor parent is still being read as part of levelCopyTarget.
        // Remembering that holder lets the climb continue where the parent pointers stop; the
        // first holder recorded is kept.
        levelHolders.try_emplace(adopter, levelCopyTarget);
    }
    int chainLength = 0;
    for (const RyxBase* node = adopter; node; ++chainLength) {
        if (node == child || chainLength >= RyxBase::MAX_PEER_TREE_DEPTH) {
            return false;
        }
        if (node->parent) {
            node = node->parentObject();
            continue;
        }
        const auto holder = levelHolders.find(node);
        node = holder == levelHolders.end() ? nullptr : holder->second;
    }
    return true;
}

void NetRole::processCommand(Packet& packet, int command) {
    switch (command) {
    case static_cast<int>(PacketCommand::SPAWNOBJ):
        spawnObject(packet, false);
        break;
    case static_cast<int>(PacketCommand::SPAWNNAMED):
        spawnObject(packet, true);
        break;
    case static_cast<int>(PacketCommand::COPYOBJ):
        copyObject(packet);
        break;
    case static_cast<int>(PacketCommand::RPC):
        executeCall(packet);
        break;
    default:
        RYX_ERROR(u"Unknown packet command: %d", command);
    }
}

void NetRole::spawnObject(Packet& packet, bool bNamed) {
    RuntimeClass* objectClass = nullptr;
    packet.doClassID(objectClass);
    int32_t uid = 0;
    if (bNamed) {
        packet.doUInt(uid);
    }
    if (packet.isCorrupt() || !canSpawn(packet, objectClass, uid)) {
        return;
    }
    std::unique_ptr<RyxBase> object(static_cast<RyxBase*>(objectClass->factory()));
    // The smart pointer frees the object if registering leaves by an exception. Afterwards the
    // role is responsible for it, and endRegisteredObjects deletes it at the latest.
    registerObject(object.get(), uid);
    object.release();
}

// Repeats registerObject's conditions as packet checks, so bad data from a peer costs the message
// rather than tripping an assertion.
bool NetRole::canSpawn(Packet& packet, const RuntimeClass* objectClass, int32_t uid) const {
    const bool bCreatable = objectClass->factory != NULL && objectClass->isKindOf(&RyxBase::classRecord);
    if (!RYX_PACKET_CHECK(packet, bCreatable)) {
        return false;
    }
    if (!packet.isChecked()) {
        // The program's own data: registering checks the rest, fatally.
        return true;
    }
    // Mirrors the choice made when registering: with nextObjectUID at 40, uid 0 tests 40 and uid 7
    // tests 7.
    const int32_t effectiveUID = uid > 0 ? uid : nextObjectUID;
    return RYX_PACKET_CHECK(packet, effectiveUID > 0 && effectiveUID < INT32_MAX) &&
           RYX_PACKET_CHECK(packet, lookupObject(effectiveUID) == NULL) &&
           RYX_PACKET_CHECK(packet, uid != ROOT_UID || root == NULL) &&
           RYX_PACKET_CHECK(packet, uid != ROOT_UID || objectClass->isKindOf(&RootObject::classRecord));
}

void NetRole::copyObject(Packet& packet) {
    int32_t uid = 0;
    packet.doUInt(uid);
    if (packet.isCorrupt()) {
        return;
    }
    RyxBase* object = packet.isChecked() ? lookupObject(uid) : findObject(uid);
    if (!RYX_PACKET_CHECK(packet, object != NULL)) {
        return;
    }
    // Set only while the state is read, so that acceptsLevelAdoption knows which object the parts
    // being read belong to.
    levelCopyTarget = object;
    object->netSerialize(packet);
    levelCopyTarget = nullptr;
    if (packet.isCorrupt()) {
        return;
    }
    // In a level, objects read later may still lack their state, so the UID is noted and
    // netPostReplicate is not called here. Otherwise the object is told at once.
    if (bReadingLevel) {
        copiedLevelUIDs.push_back(uid);
    } else {
        object->netPostReplicate();
    }
}

// Creates the call from its class, reads its arguments and runs it only if they arrived intact and
// the caller is allowed to make it. A class that is not a remote call fails the check before
// anything is created.
void NetRole::executeCall(Packet& packet) {
    RuntimeClass* callClass = nullptr;
    packet.doClassID(callClass);
    if (packet.isCorrupt()) {
        return;
    }
    const RpcClass* rpcClass = RpcClass::fromRecord(callClass);
    if (!RYX_PACKET_CHECK(packet, rpcClass != NULL)) {
        return;
    }
    const std::unique_ptr<RPC> call(rpcClass->createCall());
    call->netSerialize(packet);
    // A server runs only the calls that clients may make.
    const bool bAllowedHere = !packet.isChecked() || !bServer || call->bClientMayCall;
    if (!packet.isCorrupt() && RYX_PACKET_CHECK(packet, bAllowedHere)) {
        call->executeLocally();
    }
}
