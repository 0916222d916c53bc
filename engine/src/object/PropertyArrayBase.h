#pragma once
#include "object/Property.h"

// A heap array member with its element count; PropertyArray binds the two members. The count is not
// part of the array's wire form: a PropertyInt earlier in the list carries it.
class PropertyArrayBase : public Property {
    RYX_DECLARE_CLASS()

public:
    PropertyArrayBase(std::u16string name, int flags);
};
