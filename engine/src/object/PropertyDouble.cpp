#include "object/PropertyDouble.h"

#include "net/Packet.h"

RuntimeClass PropertyDouble::classRecord(u"PropertyDouble", &Property::classRecord, nullptr);

PropertyDouble::PropertyDouble(std::u16string name, int flags, double* pMember)
    : Property(std::move(name), flags), pMember(pMember) {}

void PropertyDouble::netSerializeProperty(Packet& packet) {
    float narrowed = static_cast<float>(*pMember);
    if (flags & QUANTIZED) {
        packet.doFloat16(narrowed);
    } else {
        packet.doFloat(narrowed);
    }
    *pMember = narrowed;
}

std::u16string PropertyDouble::toString() const { return formatDecimal(*pMember); }

void PropertyDouble::fromString(const std::u16string& text) { scanDouble(text, *pMember); }
