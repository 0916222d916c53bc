/*
 * Adds the held call to a layout as one unit, passing itself because it exposes the call's factory
 * and argument children.
 */
#include "object/PropertyRPCBase.h"

#include "object/PropertyLayout.h"

RuntimeClass PropertyRPCBase::classRecord(u"PropertyRPCBase", &PropertyContainer::classRecord, nullptr);

PropertyRPCBase::PropertyRPCBase(std::u16string name, int flags)
    : PropertyContainer(std::move(name), flags) {}

bool PropertyRPCBase::addToLayout(PropertyLayout& layout) { return layout.addCall(*this); }
