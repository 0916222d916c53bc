#pragma once
#include "object/Property.h"

// A double carried in single precision (or with QUANTIZED as a 16-bit float); serialising it also
// narrows the member, so writer and reader hold the same value.
class PropertyDouble : public Property {
    RYX_DECLARE_CLASS()

public:
    PropertyDouble(std::u16string name, int flags, double* pMember);

    void netSerializeProperty(Packet& packet) override;
    std::u16string toString() const override;
    void fromString(const std::u16string& text) override;
    bool addToLayout(PropertyLayout& layout) override;
    static void serializeMember(Packet& packet, double& member, int flags);

    double* pMember;
};
