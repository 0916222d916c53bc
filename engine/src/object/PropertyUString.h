/*
 * Lets a property list serialise and edit a string that belongs to another object.
 */
#pragma once
#include "object/Property.h"

#include <string>

// A wide string carried as scrambled UTF-8.
class PropertyUString : public Property {
    RYX_DECLARE_CLASS()

public:
    PropertyUString(std::u16string name, int flags, std::u16string* pMember);

    void netSerializeProperty(Packet& packet) override;
    std::u16string toString() const override;
    void fromString(const std::u16string& text) override;
    bool addToLayout(PropertyLayout& layout) override;

    // Not owned: the string must outlive this property.
    std::u16string* pMember;
};
