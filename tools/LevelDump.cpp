/*
 * Turns the replication records of a level into text lines on the given stream. The run method
 * sets up a role and hands the bytes to the inherited walk, and the overrides print what it
 * reports. Copied objects go through printState, which prints properties, checks a marker and then
 * prints children, calling itself for sub-objects. The reading helpers share one Packet, so each
 * value has to be consumed in stream order even when it is wanted only for its text.
 */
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
#include "util/StringUtils.h"

#include <memory>

namespace {

std::string text(const std::u16string& wide) {
    return wideToUtf8(wide);
}

std::string hex8(uint32_t value) {
    return text(formatString(u"%08x", value));
}

} // namespace

LevelDump::LevelDump(std::ostream& out) : out(out) {}

bool LevelDump::run(const std::vector<uint8_t>& bytes) {
    NetRole role(READER_HOST_KIND, false, u"FVL", 1.11, u"ryxtool", READER_TICK_INTERVAL);
    // Declared after the role, so it is destroyed before the role it points to.
    RoleScope scope(&role, nullptr);
    return walk(bytes, role);
}

void LevelDump::spawning(const RuntimeClass& objectClass, int32_t uid, bool bNamed) {
    out << (bNamed ? "SPAWNNAMED " : "SPAWNOBJ ") << text(objectClass.name) << " id=" << hex8(objectClass.id)
        << " uid=" << uid << "\n";
}

void LevelDump::copyState(Packet& level, int32_t uid, RyxBase& object) {
    out << "COPYOBJ uid=" << uid << " " << text(object.getClass()->name) << "\n";
    printState(level, object, "  ");
}

void LevelDump::called(const RuntimeClass& callClass, const RPC& rpc) {
    out << "RPC " << text(callClass.name) << " target=" << describeObject(rpc.pTarget) << "\n";
}

void LevelDump::printState(Packet& level, RyxBase& object, const std::string& prefix) {
    const std::unique_ptr<PropertyContainer> list = object.buildPropertyList();
    printProperties(level, *list, prefix);
    uint32_t marker = 0;
    level.doDWORD(marker);
    // The marker sits between the properties and the children. If it doesn't match, the reader has
    // lost its place, so the children are not read.
    if (level.isCorrupt() || !RYX_PACKET_CHECK(level, marker == RyxBase::OBJECT_MARKER)) {
        return;
    }
    printChildren(level, prefix);
}

void LevelDump::printProperties(Packet& level, PropertyContainer& list, const std::string& prefix) {
    int position = 0;
    // The position also counts properties that are skipped, so an unnamed third property prints as
    // [2] even when the first two are not read.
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
            // A nested container has no marker or child list of its own, so only its properties
            // are read, with the names joined by dots.
            printProperties(level, *static_cast<PropertyContainer*>(property), name + ".");
        } else if (propertyClass->isKindOf(&PropertySubObject::classRecord)) {
            out << name << "\n";
            // A sub-object is a whole object in the stream, with its own marker and children,
            // hence printState and not printProperties.
            printState(level, *static_cast<PropertySubObject*>(property)->pObject, name + ".");
        } else if (bPointer && (property->flags & Property::RESOURCE)) {
            // Resource pointers are stored as a name, not as an object reference. This case has to
            // come before the plain pointer case, which would read the wrong form.
            std::u16string resourceName;
            level.doUString(resourceName);
            const std::string shown = resourceName.empty() ? "NULL" : "\"" + text(resourceName) + "\"";
            out << name << " = " << shown << "\n";
        } else if (bPointer) {
            RyxBase* target = nullptr;
            level.doPointer2(target);
            out << name << " = " << describeObject(target) << "\n";
        } else {
            // The value is read into the property first, because toString then prints what the
            // property holds.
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
    // The list has no count in front; it ends when doPointer2 returns false.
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
