/*
 * Reads the records of a level file one after another from a single Packet and rebuilds the
 * spawned objects in the caller's role. The command bits choose the reader: spawn creates and
 * registers an object, copy finds one by its id and passes the state to the subclass, and call
 * decodes an RPC. They share the packet's position, so a reader must consume its record whole
 * before the next command is read. The walk succeeds when problem is still empty at the end.
 */
#include "LevelRecordWalker.h"

#include "core/ErrorManager.h"
#include "net/NetRole.h"
#include "net/Packet.h"
#include "object/Property.h"
#include "object/RPC.h"
#include "object/RootObject.h"
#include "object/RpcClass.h"
#include "util/StringUtils.h"

#include <memory>

namespace {} // namespace

bool LevelRecordWalker::walk(const std::vector<uint8_t>& bytes, NetRole& role) {
    const int length = static_cast<int>(bytes.size());
    Packet level(Packet::LEVEL_FILE, length);
    level.loadReceived(bytes.data(), length, true);
    bool bGoing = true;
    while (bGoing && !level.isAtEnd() && !level.isCorrupt()) {
        uint8_t command = 0;
        level.doBits(command, NetRole::COMMAND_BITS);
        // The two low bits alone choose the record kind; higher bits of the command are ignored.
        switch (static_cast<PacketCommand>(command & 3)) {
        case PacketCommand::SPAWNOBJ:
            bGoing = spawn(level, role, false);
            break;
        case PacketCommand::SPAWNNAMED:
            bGoing = spawn(level, role, true);
            break;
        case PacketCommand::COPYOBJ:
            bGoing = copy(level, role);
            break;
        case PacketCommand::RPC:
            bGoing = call(level);
            break;
        }
    }
    if (level.isCorrupt()) {
        // What has been consumed so far: a length of 500 with 120 remaining reports byte 380.
        const int offset = level.getLength() - level.getRemaining();
        problem = "the file is damaged near byte " + std::to_string(offset) + ": " +
                  wideToUtf8(level.getCorruptionText());
    }
    return problem.empty();
}

bool LevelRecordWalker::isRead(const Property& property) {
    const int notRead = Property::SKIP_NETWORK | Property::SKIP_LOCAL_COPY | Property::ONLY_WHEN_WRITING;
    return !(property.flags & notRead);
}

void LevelRecordWalker::spawning(const RuntimeClass&, int32_t, bool) {}

void LevelRecordWalker::called(const RuntimeClass&, const RPC&) {}

bool LevelRecordWalker::spawn(Packet& level, NetRole& role, bool bNamed) {
    RuntimeClass* objectClass = nullptr;
    level.doClassID(objectClass);
    int32_t uid = 0;
    if (bNamed) {
        level.doUInt(uid);
    }
    // Comes before objectClass is used, which starts as null.
    if (level.isCorrupt()) {
        return false;
    }
    // An unnamed spawn takes the role's next id, so the ids depend on the records being replayed
    // in file order.
    const int32_t effectiveUID = bNamed ? uid : role.nextObjectUID;
    spawning(*objectClass, effectiveUID, bNamed);
    if (!objectClass->factory || !objectClass->isKindOf(&RyxBase::classRecord)) {
        problem = "class " + wideToUtf8(objectClass->name) + " (id " +
                  wideToUtf8(formatString(u"%08x", objectClass->id)) + ") has no factory in this build.";
        return false;
    }
    const bool bFreeUID = effectiveUID > 0 && !role.lookupObject(effectiveUID);
    // The root's id is reserved for RootObject kinds; other ids accept any class.
    const bool bRootRule =
        effectiveUID != NetRole::ROOT_UID || objectClass->isKindOf(&RootObject::classRecord);
    if (!RYX_PACKET_CHECK(level, bFreeUID) || !RYX_PACKET_CHECK(level, bRootRule)) {
        return false;
    }
    std::unique_ptr<RyxBase> object(static_cast<RyxBase*>(objectClass->factory()));
    // The smart pointer holds the object until registerObject has returned, then lets go without
    // deleting it.
    role.registerObject(object.get(), effectiveUID);
    object.release();
    return true;
}

bool LevelRecordWalker::copy(Packet& level, NetRole& role) {
    int32_t uid = 0;
    level.doUInt(uid);
    // A copy record has to follow the spawn of its object, or the lookup finds nothing and the
    // walk stops.
    RyxBase* object = level.isCorrupt() ? nullptr : role.lookupObject(uid);
    if (!RYX_PACKET_CHECK(level, object != NULL)) {
        return false;
    }
    copyState(level, uid, *object);
    return !level.isCorrupt();
}

bool LevelRecordWalker::call(Packet& level) {
    RuntimeClass* callClass = nullptr;
    level.doClassID(callClass);
    const RpcClass* rpcClass = level.isCorrupt() ? nullptr : RpcClass::fromRecord(callClass);
    if (!RYX_PACKET_CHECK(level, rpcClass != NULL)) {
        return false;
    }
    const std::unique_ptr<RPC> rpc(rpcClass->createCall());
    rpc->netSerialize(level);
    if (level.isCorrupt()) {
        return false;
    }
    // The call is destroyed when this method returns, so an override must not keep the reference.
    called(*callClass, *rpc);
    return true;
}
