#include "LevelDump.h"

#include "core/ErrorManager.h"
#include "net/NetRole.h"
#include "net/Packet.h"
#include "net/RoleScope.h"
#include "object/ChildIterator.h"
#include "object/PropertyContainer.h"
#include "object/PropertyPointer.h"
#include "object/PropertySubObject.h"
#include "object/RPC.h"
#include "object/RootObject.h"
#include "object/RpcClass.h"
#include "util/StringUtils.h"

#include <memory>

namespace {

constexpr int LEVEL_FLAGS = Packet::NETWORK | Packet::PERSISTENT;
// The dump's own role: a client, so registering announces nothing.
constexpr int HOST_KIND = 2;
constexpr double NETWORK_TICK_INTERVAL = 0.05;

std::string text(const std::u16string& wide) { return wideToUtf8(wide); }

std::string hex8(uint32_t value) { return text(formatString(u"%08x", value)); }

// The container's rule: which children a packet being read carries.
bool isRead(const Property& property) {
    const int notRead = Property::SKIP_NETWORK | Property::SKIP_LOCAL_COPY | Property::ONLY_WHEN_WRITING;
    return !(property.flags & notRead);
}

}  // namespace

LevelDump::LevelDump(std::ostream& out) : out(out) {}

bool LevelDump::run(const std::vector<uint8_t>& bytes) {
    const int length = static_cast<int>(bytes.size());
    Packet level(LEVEL_FLAGS, length);
    level.loadReceived(bytes.data(), length, true);
    NetRole role(HOST_KIND, false, u"FVL", 1.11, u"ryxtool", NETWORK_TICK_INTERVAL);
    RoleScope scope(&role, nullptr);
    bool bGoing = true;
    while (bGoing && !level.isAtEnd() && !level.isCorrupt()) {
        uint8_t command = 0;
        level.doBits(command, NetRole::COMMAND_BITS);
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
        const int offset = level.getLength() - level.getRemaining();
        problem = "the file is damaged near byte " + std::to_string(offset) + ": " +
                  text(level.getCorruptionText());
    }
    return problem.empty();
}

bool LevelDump::spawn(Packet& level, NetRole& role, bool bNamed) {
    RuntimeClass* objectClass = nullptr;
    level.doClassID(objectClass);
    int32_t uid = 0;
    if (bNamed) {
        level.doUInt(uid);
    }
    if (level.isCorrupt()) {
        return false;
    }
    const int32_t effectiveUID = bNamed ? uid : role.nextObjectUID;
    out << (bNamed ? "SPAWNNAMED " : "SPAWNOBJ ") << text(objectClass->name)
        << " id=" << hex8(objectClass->id) << " uid=" << effectiveUID << "\n";
    if (!objectClass->factory || !objectClass->isKindOf(&RyxBase::classRecord)) {
        problem = "class " + text(objectClass->name) + " (id " + hex8(objectClass->id) +
                  ") has no factory in this build.";
        return false;
    }
    const bool bFreeUID = effectiveUID > 0 && !role.lookupObject(effectiveUID);
    const bool bRootRule =
        effectiveUID != NetRole::ROOT_UID || objectClass->isKindOf(&RootObject::classRecord);
    if (!RYX_PACKET_CHECK(level, bFreeUID) || !RYX_PACKET_CHECK(level, bRootRule)) {
        return false;
    }
    std::unique_ptr<RyxBase> object(static_cast<RyxBase*>(objectClass->factory()));
    role.registerObject(object.get(), effectiveUID);
    object.release();
    return true;
}

bool LevelDump::copy(Packet& level, NetRole& role) {
    int32_t uid = 0;
    level.doUInt(uid);
    RyxBase* object = level.isCorrupt() ? nullptr : role.lookupObject(uid);
    if (!RYX_PACKET_CHECK(level, object != NULL)) {
        return false;
    }
    out << "COPYOBJ uid=" << uid << " " << text(object->getClass()->name) << "\n";
    printState(level, *object, "  ");
    return !level.isCorrupt();
}

bool LevelDump::call(Packet& level) {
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
    out << "RPC " << text(callClass->name) << " target=" << describeObject(rpc->pTarget) << "\n";
    return true;
}

void LevelDump::printState(Packet& level, RyxBase& object, const std::string& prefix) {
    const std::unique_ptr<PropertyContainer> list = object.buildPropertyList();
    printProperties(level, *list, prefix);
    uint32_t marker = 0;
    level.doDWORD(marker);
    if (level.isCorrupt() || !RYX_PACKET_CHECK(level, marker == RyxBase::OBJECT_MARKER)) {
        return;
    }
    printChildren(level, prefix);
}

void LevelDump::printProperties(Packet& level, PropertyContainer& list, const std::string& prefix) {
    int position = 0;
    for (ChildIterator it(&list, 0); !it.bDone && !level.isCorrupt(); it.next(), ++position) {
        auto* property = static_cast<Property*>(it.current);
        if (!isRead(*property)) {
            continue;
        }
        const std::string name =
            prefix + (property->name.empty() ? "[" + std::to_string(position) + "]" : text(property->name));
        const RuntimeClass* propertyClass = property->getClass();
        const bool bPointer = propertyClass->isKindOf(&PropertyPointer::classRecord);
        if (propertyClass->isKindOf(&PropertyContainer::classRecord)) {
            out << name << "\n";
            printProperties(level, *static_cast<PropertyContainer*>(property), name + ".");
        } else if (propertyClass->isKindOf(&PropertySubObject::classRecord)) {
            out << name << "\n";
            printState(level, *static_cast<PropertySubObject*>(property)->pObject, name + ".");
        } else if (bPointer && (property->flags & Property::RESOURCE)) {
            std::u16string resourceName;
            level.doUString(resourceName);
            const std::string shown = resourceName.empty() ? "NULL" : "\"" + text(resourceName) + "\"";
            out << name << " = " << shown << "\n";
        } else if (bPointer) {
            RyxBase* target = nullptr;
            level.doPointer2(target);
            out << name << " = " << describeObject(target) << "\n";
        } else {
            property->netSerializeProperty(level);
            out << name << " = " << text(property->toString()) << "\n";
        }
    }
}

void LevelDump::printChildren(Packet& level, const std::string& prefix) {
    uint8_t bHasChildren = 0;
    level.doBit(bHasChildren, 0);
    if (!(bHasChildren & 1)) {
        return;
    }
    out << prefix << "children =";
    RyxBase* child = nullptr;
    while (level.doPointer2(child)) {
        out << " " << child->objectUID;
    }
    out << "\n";
}

std::string LevelDump::describeObject(const RyxBase* object) const {
    if (!object) {
        return "NULL";
    }
    return text(object->getClass()->name) + " uid=" + std::to_string(object->objectUID);
}
