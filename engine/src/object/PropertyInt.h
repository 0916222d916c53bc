#pragma once
#include "object/Property.h"

// An int32 carried as a signed variable-length number, or with UNSIGNED as its 32-bit pattern unsigned.
class PropertyInt : public Property {
    RYX_DECLARE_CLASS()

public:
    PropertyInt(std::u16string name, int flags, int32_t* pMember);

    void netSerializeProperty(Packet& packet) override;
    std::u16string toString() const override;
    void fromString(const std::u16string& text) override;
    bool addToLayout(PropertyLayout& layout) override;
    static void serializeMember(Packet& packet, int32_t& member, int flags);

    int32_t* pMember;
};
