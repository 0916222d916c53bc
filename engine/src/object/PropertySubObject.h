#pragma once
#include "object/Property.h"

// An embedded engine object serialised whole: its properties, its marker in persistent packets and
// its child list, as a top-level object.
class PropertySubObject : public Property {
    RYX_DECLARE_CLASS()

public:
    PropertySubObject(std::u16string name, int flags, RyxBase* pObject);

    void netSerializeProperty(Packet& packet) override;
    std::u16string toString() const override;
    bool addToLayout(PropertyLayout& layout) override;

    RyxBase* pObject;
};
