/*
 * Makes an object through its class's factory, then moves the constructor property out of that
 * object's list to become its own child. The rest of the list is freed on return.
 */
#include "object/PropertyClass.h"

#include "core/ErrorManager.h"

RuntimeClass PropertyClass::classRecord(u"PropertyClass", &PropertyContainer::classRecord, nullptr);

PropertyClass::PropertyClass(int flags, RuntimeClass* objectClass, std::u16string name)
    : PropertyContainer(std::move(name), flags) {
    RYX_ASSERT(objectClass->isKindOf(&RyxBase::classRecord));
    RuntimeClass::Factory factory = objectClass->factory;
    RYX_ASSERT(factory != NULL);
    pObject.reset(static_cast<RyxBase*>(factory()));
    std::unique_ptr<PropertyContainer> list = pObject->buildPropertyList();
    Property* constructor = list->findConstructor();
    RYX_ASSERT(constructor != NULL);
    // Detached first, or destroying the list would take the property with it.
    constructor->parentObject()->removeChild(constructor);
    addChild(constructor);
}
