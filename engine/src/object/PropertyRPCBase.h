#pragma once
#include "object/PropertyContainer.h"
#include "object/PropertySlot.h"

class RPC;

// A remote call held by a property list, with the call's arguments as child properties, so the editor
// can show and change them and run the call. PropertyRPC holds the call.
class PropertyRPCBase : public PropertyContainer {
    RYX_DECLARE_CLASS()

public:
    PropertyRPCBase(std::u16string name, int flags);

    virtual RPC* getRPC() = 0;
    // Makes a call of the held call's class, as the property makes its own.
    virtual PropertySlot::CallFactory callFactory() const = 0;
    bool addToLayout(PropertyLayout& layout) override;
};
