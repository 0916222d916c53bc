#pragma once
#include "object/Property.h"

class RuntimeClass;

// An object or resource pointer member. On the wire: the object's UID, a resource's registered name
// (RESOURCE) or, in local copies, the raw pointer (RAW_POINTER). Its text is the resource name, the
// object's address or "NULL".
class PropertyPointer : public Property {
    RYX_DECLARE_CLASS()

public:
    PropertyPointer(std::u16string name, int flags, RyxBase** pMember, RuntimeClass* pClassFilter);

    // A pointer read from a packet must be of the filter's class.
    void netSerializeProperty(Packet& packet) override;
    std::u16string toString() const override;
    // A resource name, 0 for null, or the address of a live engine object, of the filter's class;
    // anything else is ignored.
    void fromString(const std::u16string& text) override;
    std::u16string describe() const override;
    // Stores the object in the member.
    virtual void set(RyxBase* object);
    bool addToLayout(PropertyLayout& layout) override;
    // Writes or reads the target in the wire form the flags choose; a target read that is not of the
    // filter's class becomes null.
    static void serializeTarget(Packet& packet, RyxBase*& object, int flags, const RuntimeClass* pClassFilter);
    // Of the filter's class, or no filter.
    bool fitsFilter(const RyxBase* object) const;

    RyxBase** pMember;
    RuntimeClass* pClassFilter;
};
