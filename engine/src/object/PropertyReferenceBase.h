#pragma once
#include "object/PropertyPointer.h"

// The base of PropertyReference, which binds a weak link instead of a plain pointer.
class PropertyReferenceBase : public PropertyPointer {
    RYX_DECLARE_CLASS()

public:
    PropertyReferenceBase(std::u16string name, int flags, RyxBase** pMember, RuntimeClass* pClassFilter);
};
