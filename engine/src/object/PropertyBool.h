#pragma once
#include "object/Property.h"

// A bool carried as one shared flag bit; its text is U+000E for true and U+000D for false.
class PropertyBool : public Property {
    RYX_DECLARE_CLASS()

public:
    PropertyBool(std::u16string name, int flags, bool* pMember);

    void netSerializeProperty(Packet& packet) override;
    std::u16string toString() const override;
    std::u16string describe() const override;
    bool addToLayout(PropertyLayout& layout) override;
    static void serializeMember(Packet& packet, bool& member);

    bool* pMember;
};
