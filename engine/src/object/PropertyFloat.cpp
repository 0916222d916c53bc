#include "object/PropertyFloat.h"

#include "net/Packet.h"

RuntimeClass PropertyFloat::classRecord(u"PropertyFloat", &Property::classRecord, nullptr);

PropertyFloat::PropertyFloat(std::u16string name, int flags, float* pMember)
    : Property(std::move(name), flags), pMember(pMember) {}

void PropertyFloat::netSerializeProperty(Packet& packet) {
    if (flags & QUANTIZED) {
        packet.doFloat16(*pMember);
    } else {
        packet.doFloat(*pMember);
    }
}

std::u16string PropertyFloat::toString() const { return formatDecimal(*pMember); }

void PropertyFloat::fromString(const std::u16string& text) { scanFloat(text, *pMember); }
