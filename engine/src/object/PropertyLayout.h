#pragma once
#include "object/PropertySlot.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ObjectLink;
class Packet;
class Property;
class PropertyContainer;
class PropertyRPCBase;
class RuntimeClass;
class RyxBase;
struct V3;

// What a class's property list serialises, made once per class from the first object's list: each
// written or read member in list order, with its wire form and its offset in the object. Objects of one
// class share it, so serialising an object makes no property objects. A class whose list changes shape
// with the object's data tells the shapes apart by RyxBase::propertyLayoutKey; a list that binds storage
// outside its object has no layout.
class PropertyLayout {
public:
    // The layout the object shares with the objects of its class and key, made from its own property
    // list the first time; null when that list cannot be shared.
    static const PropertyLayout* of(RyxBase& object);
    // The layout of the object's list; false when a property in it has no shared form.
    bool make(RyxBase& object);

    // Writes or reads the object's members as its property list's netSerializeProperty does.
    void netSerialize(RyxBase& object, Packet& packet) const;

    // Used by the properties while a layout is made: each adds its member, or its children.
    bool addMember(PropertySlot::Kind kind, int flags, const void* member);
    bool addEnum(int flags, const void* member, PropertySlot::EnumGetter get, PropertySlot::EnumSetter set);
    bool addArray(PropertySlot::Kind kind, int flags, const void* data, const int32_t* count);
    bool addPointer(PropertySlot::Kind kind, int flags, const void* member, const RuntimeClass* filter);
    bool addChildren(PropertyContainer& container);
    bool addCall(PropertyRPCBase& call);

    const std::vector<PropertySlot>& getSlots() const { return slots; }

private:
    PropertySlot& append(PropertySlot::Kind kind, int flags, const void* member);
    void serializeRange(Packet& packet, std::byte* base, size_t first, size_t end) const;
    void serializeCall(Packet& packet, size_t index) const;
    static void serializeSlot(Packet& packet, const PropertySlot& slot, std::byte* objectBase);
    static void serializePointer(Packet& packet, const PropertySlot& slot, std::byte* member);

    std::vector<PropertySlot> slots;
    // While the layout is made: where offsets count from, and the directions the enclosing containers allow.
    const std::byte* base = nullptr;
    bool bWritten = true;
    bool bRead = true;
    bool bInCall = false;
};
