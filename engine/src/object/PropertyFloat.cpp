/*
 * Binds a float member and sends it in full or as a 16-bit float. The property and the shared
 * layout both go through serializeMember, each passing the flags given at construction.
 */
#include "object/PropertyFloat.h"

#include "net/Packet.h"
#include "object/PropertyLayout.h"

RuntimeClass PropertyFloat::classRecord(u"PropertyFloat", &Property::classRecord, nullptr);

PropertyFloat::PropertyFloat(std::u16string name, int flags, float* pMember)
    : Property(std::move(name), flags), pMember(pMember) {}

void PropertyFloat::netSerializeProperty(Packet& packet) { serializeMember(packet, *pMember, flags); }

void PropertyFloat::serializeMember(Packet& packet, float& member, int flags) {
    // The flag decides the wire form, so writer and reader must agree on it.
    if (flags & QUANTIZED) {
        packet.doFloat16(member);
    } else {
        packet.doFloat(member);
    }
}

bool PropertyFloat::addToLayout(PropertyLayout& layout) {
    return layout.addMember(PropertySlot::Kind::FLOAT, flags, pMember);
}

std::u16string PropertyFloat::toString() const { return formatDecimal(*pMember); }

// The result can be dropped because a failed scan leaves the member unchanged.
void PropertyFloat::fromString(const std::u16string& text) { scanFloat(text, *pMember); }
