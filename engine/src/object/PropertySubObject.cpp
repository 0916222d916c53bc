/*
 * Serialises an embedded object by calling its own netSerialize, so the pointer must not be null.
 */
#include "object/PropertySubObject.h"

#include "object/PropertyLayout.h"

RuntimeClass PropertySubObject::classRecord(u"PropertySubObject", &Property::classRecord, nullptr);

PropertySubObject::PropertySubObject(std::u16string name, int flags, RyxBase* pObject)
    : Property(std::move(name), flags), pObject(pObject) {}

void PropertySubObject::netSerializeProperty(Packet& packet) { pObject->netSerialize(packet); }

std::u16string PropertySubObject::toString() const { return u"sub(" + formatAddress(pObject) + u")"; }

bool PropertySubObject::addToLayout(PropertyLayout& layout) {
    // The object's own address is the member: the recorded place is the object itself, not a
    // pointer to it.
    return layout.addMember(PropertySlot::Kind::SUB_OBJECT, flags, pObject);
}
