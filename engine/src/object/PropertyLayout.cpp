/*
 * Turns the property list of one object into a flat run of slots that other objects of the same
 * class and key can use. PropertyLayout::of finds or makes the layout; making it walks the list
 * once and stores each member as an offset from the object's address. netSerialize applies those
 * offsets to the object it is given, in slot order, without building a list. During the walk,
 * base, bInCall, bWritten and bRead hold its state, and a nested step puts back what it changed.
 */
#include "object/PropertyLayout.h"

#include "net/Packet.h"
#include "object/ChildIterator.h"
#include "object/ObjectLink.h"
#include "object/PropertyArray.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDouble.h"
#include "object/PropertyEnumBase.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyPointer.h"
#include "object/PropertyRPCBase.h"
#include "object/RPC.h"
#include "object/RyxBase.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace {

// The class by its type record's address: hashing that is cheaper than hashing the type's name, and a
// class with two records would only get two equal layouts.
using LayoutKey = std::pair<const std::type_info*, int>;

struct LayoutKeyHash {
    size_t operator()(const LayoutKey& key) const {
        return std::hash<const void*>()(key.first) * 31 + static_cast<size_t>(key.second);
    }
};

// The layouts made so far by class and key; null where the class's list cannot be shared.
std::unordered_map<LayoutKey, std::unique_ptr<PropertyLayout>, LayoutKeyHash>& layouts() {
    static std::unordered_map<LayoutKey, std::unique_ptr<PropertyLayout>, LayoutKeyHash> made;
    return made;
}

// The layouts found last, by the hash of their class and key: a level's objects come in runs of few
// classes, and most look-ups end here instead of in the map. A layout, once made, stays.
struct RecentLayout {
    // No type record has a null address, so an unused entry matches no class.
    LayoutKey key{nullptr, 0};
    // Null is an answer too: the class's list has no shared form.
    const PropertyLayout* layout = nullptr;
};
constexpr size_t RECENT_LAYOUTS = 64;

RecentLayout& recentSlot(const LayoutKey& key) {
    static std::array<RecentLayout, RECENT_LAYOUTS> recent;
    // Type records lie at least eight bytes apart: their low bits carry nothing.
    const auto address = reinterpret_cast<uintptr_t>(key.first);
    // Records 512 bytes apart agree in address >> 3 modulo 64; the second shift tells them apart.
    // Keys that still collide just replace each other, since the caller compares the whole key.
    const auto index = (address >> 3) ^ (address >> 9) ^ static_cast<uintptr_t>(key.second);
    return recent[index % RECENT_LAYOUTS];
}

// Together with readsIn this is the filter of PropertyContainer::netSerializeProperty, split by
// direction because one layout serves both writing and reading.
bool writesIn(const Property& property) {
    return !(property.flags &
             (Property::SKIP_NETWORK | Property::SKIP_LOCAL_COPY | Property::ONLY_WHEN_READING));
}

bool readsIn(const Property& property) {
    return !(property.flags &
             (Property::SKIP_NETWORK | Property::SKIP_LOCAL_COPY | Property::ONLY_WHEN_WRITING));
}

} // namespace

const PropertyLayout* PropertyLayout::of(RyxBase& object) {
    // A negative key opts the object out before any look-up; null is also the answer for a list
    // that cannot be shared.
    const int key = object.propertyLayoutKey();
    if (key < 0) {
        return nullptr;
    }
    // typeid gives the object's dynamic class, so a subclass gets a layout of its own.
    const LayoutKey classKey(&typeid(object), key);
    RecentLayout& recent = recentSlot(classKey);
    if (recent.key == classKey) {
        return recent.layout;
    }
    auto [entry, bNew] = layouts().try_emplace(classKey);
    // References to the map's elements survive a rehash, so this one holds even if other entries
    // are added while the layout is made.
    std::unique_ptr<PropertyLayout>& made = entry->second;
    if (bNew) {
        auto layout = std::make_unique<PropertyLayout>();
        // On failure the entry stays in the map as null, so the list is not built and rejected
        // again next time.
        if (layout->make(object)) {
            made = std::move(layout);
        }
    }
    recent = RecentLayout{classKey, made.get()};
    return made.get();
}

bool PropertyLayout::make(RyxBase& object) {
    slots.clear();
    // The list binds to members of this very object, so its address is the origin of the offsets.
    // Neither the object nor the list is needed once the walk is over.
    base = reinterpret_cast<const std::byte*>(&object);
    const std::unique_ptr<PropertyContainer> list = object.buildPropertyList();
    const bool bShared = addChildren(*list);
    base = nullptr;
    return bShared;
}

void PropertyLayout::netSerialize(RyxBase& object, Packet& packet) const {
    // The offsets are applied without a check: the object must have the class and key this layout
    // was made for.
    serializeRange(packet, reinterpret_cast<std::byte*>(&object), 0, slots.size());
}

PropertySlot& PropertyLayout::append(PropertySlot::Kind kind, int flags, const void* member) {
    PropertySlot& slot = slots.emplace_back();
    slot.kind = kind;
    slot.flags = flags;
    slot.bWritten = bWritten;
    slot.bRead = bRead;
    // A member at 0x1030 in an object at 0x1000 gets offset 0x30. It has to lie inside the object,
    // or the offset would mean nothing for another one.
    slot.offset = static_cast<const std::byte*>(member) - base;
    return slot;
}

bool PropertyLayout::addMember(PropertySlot::Kind kind, int flags, const void* member) {
    append(kind, flags, member);
    return true;
}

bool PropertyLayout::addEnum(int flags, const void* member, PropertySlot::EnumGetter get,
                             PropertySlot::EnumSetter set) {
    PropertySlot& slot = append(PropertySlot::Kind::ENUM, flags, member);
    slot.getEnum = get;
    slot.setEnum = set;
    return true;
}

bool PropertyLayout::addArray(PropertySlot::Kind kind, int flags, const void* data, const int32_t* count) {
    PropertySlot& slot = append(kind, flags, data);
    // The count's place is stored, not its value: it differs between objects, and on reading an
    // earlier slot fills it just before the array is read.
    slot.countOffset = reinterpret_cast<const std::byte*>(count) - base;
    return true;
}

bool PropertyLayout::addPointer(PropertySlot::Kind kind, int flags, const void* member,
                                const RuntimeClass* filter) {
    append(kind, flags, member).filter = filter;
    return true;
}

bool PropertyLayout::addChildren(PropertyContainer& container) {
    const bool bOuterWritten = bWritten;
    const bool bOuterRead = bRead;
    bool bShared = true;
    // Stops at the first child without a shared form. The slots added so far are then incomplete,
    // and the layout is discarded by its maker.
    for (ChildIterator it(&container, 0); bShared && !it.bDone; it.next()) {
        auto* child = static_cast<Property*>(it.current);
        // A child can only narrow what its container allows: a reading-only child in a
        // writing-only container ends with both false and gets no slot.
        bWritten = bOuterWritten && writesIn(*child);
        bRead = bOuterRead && readsIn(*child);
        if (bWritten || bRead) {
            bShared = child->addToLayout(*this);
        }
    }
    bWritten = bOuterWritten;
    bRead = bOuterRead;
    return bShared;
}

bool PropertyLayout::addCall(PropertyRPCBase& call) {
    // A call within a call has no shared form, which makes the whole list unshared.
    if (bInCall) {
        return false;
    }
    const size_t index = slots.size();
    // The call's slot goes in ahead of its arguments, so that they follow it directly and can be
    // found by count.
    append(PropertySlot::Kind::CALL, call.flags, base).makeCall = call.callFactory();
    const std::byte* objectBase = base;
    // Arguments live in the call and not in the object, so their offsets start from the call's
    // address until base is put back.
    base = reinterpret_cast<const std::byte*>(call.getRPC());
    bInCall = true;
    const bool bShared = addChildren(call);
    bInCall = false;
    base = objectBase;
    // Reached by index, since adding the arguments may have moved the slots. A call at index 4
    // with 7 slots in all has 7 - 4 - 1 = 2 arguments.
    slots[index].argumentCount = static_cast<int32_t>(slots.size() - index - 1);
    // A call without arguments serialises nothing: it needs no slot, nor a call made for it.
    if (slots[index].argumentCount == 0) {
        slots.pop_back();
    }
    return bShared;
}

void PropertyLayout::serializeRange(Packet& packet, std::byte* objectBase, size_t first, size_t end) const {
    for (size_t i = first; i < end; ++i) {
        const PropertySlot& slot = slots[i];
        const bool bWanted = packet.bWriting ? slot.bWritten : slot.bRead;
        if (bWanted && slot.kind == PropertySlot::Kind::CALL) {
            serializeCall(packet, i);
        } else if (bWanted) {
            serializeSlot(packet, slot, objectBase);
        }
        // Steps over a call's arguments, whether serializeCall has handled them or the call is
        // unwanted. For a call at 4 with 2 arguments, i becomes 6 and the loop goes on at 7. Other
        // slots must have a count of 0.
        i += static_cast<size_t>(slot.argumentCount);
    }
}

// The arguments of a call made afresh, as the property list's own call holds them.
void PropertyLayout::serializeCall(Packet& packet, size_t index) const {
    const PropertySlot& slot = slots[index];
    // Provides the storage that the argument offsets refer to, and is freed on return.
    const std::unique_ptr<RPC> call(slot.makeCall());
    serializeRange(packet, reinterpret_cast<std::byte*>(call.get()), index + 1,
                   index + 1 + static_cast<size_t>(slot.argumentCount));
}

void PropertyLayout::serializeSlot(Packet& packet, const PropertySlot& slot, std::byte* objectBase) {
    std::byte* member = objectBase + slot.offset;
    switch (slot.kind) {
    case PropertySlot::Kind::BOOL:
        PropertyBool::serializeMember(packet, *reinterpret_cast<bool*>(member));
        break;
    case PropertySlot::Kind::INT:
        PropertyInt::serializeMember(packet, *reinterpret_cast<int32_t*>(member), slot.flags);
        break;
    case PropertySlot::Kind::DWORD:
        packet.doDWORD(*reinterpret_cast<uint32_t*>(member));
        break;
    case PropertySlot::Kind::FLOAT:
        PropertyFloat::serializeMember(packet, *reinterpret_cast<float*>(member), slot.flags);
        break;
    case PropertySlot::Kind::DOUBLE:
        PropertyDouble::serializeMember(packet, *reinterpret_cast<double*>(member), slot.flags);
        break;
    case PropertySlot::Kind::USTRING:
        packet.doUString(*reinterpret_cast<std::u16string*>(member), -1);
        break;
    case PropertySlot::Kind::ENUM: {
        // Uses the typed accessors because the enumeration may be narrower than an int32.
        int32_t value = slot.getEnum(member);
        PropertyEnumBase::serializeValue(packet, value);
        slot.setEnum(member, value);
        break;
    }
    case PropertySlot::Kind::FLOAT_ARRAY:
        PropertyArray<float>::serializeMember(packet, reinterpret_cast<float**>(member),
                                              *reinterpret_cast<int32_t*>(objectBase + slot.countOffset));
        break;
    case PropertySlot::Kind::V3_ARRAY:
        PropertyArray<V3>::serializeMember(packet, reinterpret_cast<V3**>(member),
                                           *reinterpret_cast<int32_t*>(objectBase + slot.countOffset));
        break;
    case PropertySlot::Kind::POINTER:
    case PropertySlot::Kind::REFERENCE:
        serializePointer(packet, slot, member);
        break;
    case PropertySlot::Kind::SUB_OBJECT:
        // The offset must lead to the sub-object's RyxBase part, as the address is reinterpreted
        // without adjustment.
        reinterpret_cast<RyxBase*>(member)->netSerialize(packet);
        break;
    // serializeRange hands calls to serializeCall, so none gets here.
    case PropertySlot::Kind::CALL:
        break;
    }
}

// A reference reads and writes its link's target and links it again, as the property's set does.
void PropertyLayout::serializePointer(Packet& packet, const PropertySlot& slot, std::byte* member) {
    if (slot.kind == PropertySlot::Kind::POINTER) {
        PropertyPointer::serializeTarget(packet, *reinterpret_cast<RyxBase**>(member), slot.flags,
                                         slot.filter);
        return;
    }
    auto* link = reinterpret_cast<ObjectLink*>(member);
    // Works on a copy, so that the link's target changes only through link(), which also moves the
    // link to its new target's list.
    RyxBase* target = link->target;
    PropertyPointer::serializeTarget(packet, target, slot.flags, slot.filter);
    link->link(target);
}
