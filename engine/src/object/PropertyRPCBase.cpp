#include "object/PropertyRPCBase.h"

RuntimeClass PropertyRPCBase::classRecord(u"PropertyRPCBase", &PropertyContainer::classRecord, nullptr);

PropertyRPCBase::PropertyRPCBase(std::u16string name, int flags)
    : PropertyContainer(std::move(name), flags) {}
