#include "object/PropertyClass.h"

#include "core/ErrorManager.h"

RuntimeClass PropertyClass::classRecord(u"PropertyClass", &PropertyContainer::classRecord, nullptr);

PropertyClass::PropertyClass(int flags, RuntimeClass* objectClass, std::u16string name)
    : PropertyContainer(std::move(name), flags) {
    RYX_ASSERT(objectClass->isKindOf(&RyxBase::classRecord));
    if (!objectClass->factory) {
        return;
    }
    pObject.reset(static_cast<RyxBase*>(objectClass->factory()));
    std::unique_ptr<PropertyContainer> list = pObject->buildPropertyList();
    if (Property* constructor = list->findConstructor()) {
        constructor->parentObject()->removeChild(constructor);
        addChild(constructor);
    }
}
