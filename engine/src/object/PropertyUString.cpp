/*
 * Reads and writes a bound string in place. Its text form is the string itself, so fromString
 * accepts whatever it is given, and an empty text clears the member instead of being ignored.
 */
#include "object/PropertyUString.h"

#include "net/Packet.h"
#include "object/PropertyLayout.h"

RuntimeClass PropertyUString::classRecord(u"PropertyUString", &Property::classRecord, nullptr);

PropertyUString::PropertyUString(std::u16string name, int flags, std::u16string* pMember)
    : Property(std::move(name), flags), pMember(pMember) {}

void PropertyUString::netSerializeProperty(Packet& packet) { packet.doUString(*pMember, -1); }

std::u16string PropertyUString::toString() const { return *pMember; }

void PropertyUString::fromString(const std::u16string& text) { *pMember = text; }

bool PropertyUString::addToLayout(PropertyLayout& layout) {
    return layout.addMember(PropertySlot::Kind::USTRING, flags, pMember);
}
