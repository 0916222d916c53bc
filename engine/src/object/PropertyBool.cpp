/*
 * Serialises a bool through bit 0 of a byte, with one static function serving both the property
 * and the shared layout. describe prints true or false instead of the control characters that
 * toString gives.
 */
#include "object/PropertyBool.h"

#include "net/Packet.h"
#include "object/PropertyLayout.h"
#include "util/StringUtils.h"

RuntimeClass PropertyBool::classRecord(u"PropertyBool", &Property::classRecord, nullptr);

PropertyBool::PropertyBool(std::u16string name, int flags, bool* pMember)
    : Property(std::move(name), flags), pMember(pMember) {}

void PropertyBool::netSerializeProperty(Packet& packet) { serializeMember(packet, *pMember); }

void PropertyBool::serializeMember(Packet& packet, bool& member) {
    // The packet works on this byte and not on the bool's own storage, which may hold only 0 or 1.
    uint8_t byte = member ? 1 : 0;
    packet.doBit(byte, 0);
    member = byte & 1;
}

bool PropertyBool::addToLayout(PropertyLayout& layout) {
    return layout.addMember(PropertySlot::Kind::BOOL, flags, pMember);
}

std::u16string PropertyBool::toString() const { return *pMember ? u"\u000e" : u"\u000d"; }

std::u16string PropertyBool::describe() const {
    return formatString(u"%s:%s", name, *pMember ? u"true" : u"false");
}
