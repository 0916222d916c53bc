/*
 * Moves a pointer held by another object to and from packets and text. Packets go through
 * serializeTarget and text through fromString; both hold a new non-null target to the class
 * filter. The result is then stored through the virtual set, so a derived property can re-target a
 * link rather than only change the member.
 */
#include "object/PropertyPointer.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "net/Packet.h"
#include "object/PropertyLayout.h"
#include "object/ObjectList.h"
#include "util/StringUtils.h"

RuntimeClass PropertyPointer::classRecord(u"PropertyPointer", &Property::classRecord, nullptr);

namespace {

// The operation that reports a pointer of the wrong class.
const std::u16string SERIALIZE_FUNCTION = u"PropertyPointer::netSerializeProperty";

const ResourceManager* resourceManager() { return ryx ? ryx->pResourceManager.get() : nullptr; }

// The live engine object at the address, or null.
RyxBase* findLiveObject(uint64_t address) {
    // The typed address is only compared with known objects, never dereferenced, so an arbitrary
    // number is harmless; the cost is a walk over the whole list.
    if (!ryx) {
        return nullptr;
    }
    for (BasicLink* node = ryx->allObjects.firstChild; node; node = node->next) {
        RyxBase* object = static_cast<ObjectList*>(node)->owner;
        if (reinterpret_cast<uintptr_t>(object) == address) {
            return object;
        }
    }
    return nullptr;
}

}  // namespace

PropertyPointer::PropertyPointer(std::u16string name, int flags, RyxBase** pMember,
                                 RuntimeClass* pClassFilter)
    : Property(std::move(name), flags), pMember(pMember), pClassFilter(pClassFilter) {}

void PropertyPointer::netSerializeProperty(Packet& packet) {
    // Static, so it works on a bare pointer without a property object. The set that follows runs
    // after writing too, storing the same pointer again.
    serializeTarget(packet, *pMember, flags, pClassFilter);
    set(*pMember);
}

void PropertyPointer::serializeTarget(Packet& packet, RyxBase*& object, int flags,
                                      const RuntimeClass* pClassFilter) {
    // RAW_POINTER wins when both flags are set.
    if (flags & RAW_POINTER) {
        packet.doRawPointer(object);
    } else if (flags & RESOURCE) {
        packet.doResourcePointer2(object);
    } else {
        packet.doPointer2(object);
    }
    // Only a target just read is tested, and null passes without a test.
    if (!packet.bWriting && object && pClassFilter &&
        !packet.check(object->getClass()->isKindOf(pClassFilter), "object->getClass()->isKindOf(pClassFilter)",
                      SERIALIZE_FUNCTION, __FILE__, __LINE__)) {
        object = nullptr;
    }
}

bool PropertyPointer::addToLayout(PropertyLayout& layout) {
    return layout.addPointer(PropertySlot::Kind::POINTER, flags, pMember, pClassFilter);
}

std::u16string PropertyPointer::toString() const {
    if (const ResourceManager* manager = resourceManager()) {
        std::u16string resourceName = manager->getName(*pMember);
        if (!resourceName.empty()) {
            return resourceName;
        }
    }
    return *pMember ? formatAddress(*pMember) : u"NULL";
}

void PropertyPointer::fromString(const std::u16string& text) {
    if (const ResourceManager* manager = resourceManager()) {
        // Names are tried before addresses. A resource of the wrong class ends the attempt: its
        // name is not then read as hexadecimal.
        if (RyxBase* resource = manager->find(false, text)) {
            if (fitsFilter(resource)) {
                set(resource);
            }
            return;
        }
    }
    uint64_t address = 0;
    if (!scanHex(text, address)) {
        return;
    }
    if (address == 0) {
        set(nullptr);
    } else if (RyxBase* object = findLiveObject(address); object && fitsFilter(object)) {
        set(object);
    }
}

bool PropertyPointer::fitsFilter(const RyxBase* object) const {
    return !pClassFilter || object->getClass()->isKindOf(pClassFilter);
}

std::u16string PropertyPointer::describe() const {
    if (!*pMember) {
        return formatString(u"%s:NULL", name);
    }
    // A member named target, pointing to object 12 of class Foo, gives "target:Foo12".
    return formatString(u"%s:%s%d", name, (*pMember)->getClass()->name, (*pMember)->objectUID);
}

void PropertyPointer::set(RyxBase* object) { *pMember = object; }
