#pragma once
#include "object/PropertyContainer.h"

#include <memory>

class RuntimeClass;

// An object of a class, made for the editor's class list, with the class's constructor property
// (the remote call flagged CONSTRUCTOR) as its only child, so its arguments can be edited. The class
// must have a factory and a constructor property; anything else is fatal.
class PropertyClass : public PropertyContainer {
    RYX_DECLARE_CLASS()

public:
    PropertyClass(int flags, RuntimeClass* objectClass, std::u16string name);

    std::unique_ptr<RyxBase> pObject;
};
