#pragma once
#include "object/Property.h"

// A float carried as 4 raw bytes, or with QUANTIZED as a 16-bit float.
class PropertyFloat : public Property {
    RYX_DECLARE_CLASS()

public:
    PropertyFloat(std::u16string name, int flags, float* pMember);

    void netSerializeProperty(Packet& packet) override;
    std::u16string toString() const override;
    void fromString(const std::u16string& text) override;
    bool addToLayout(PropertyLayout& layout) override;
    static void serializeMember(Packet& packet, float& member, int flags);

    float* pMember;
};
