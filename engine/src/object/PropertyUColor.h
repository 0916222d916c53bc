#pragma once
#include "object/Property.h"

// An ARGB colour carried as 4 raw bytes, shown as eight hexadecimal digits.
class PropertyUColor : public Property {
    RYX_DECLARE_CLASS()

public:
    PropertyUColor(std::u16string name, int flags, uint32_t* pMember);

    void netSerializeProperty(Packet& packet) override;
    std::u16string toString() const override;
    void fromString(const std::u16string& text) override;
    bool addToLayout(PropertyLayout& layout) override;

    uint32_t* pMember;
};
