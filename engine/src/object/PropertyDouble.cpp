/*
 * Binds a double that passes through a float on its way to or from the packet. The property and
 * the shared layout both use serializeMember, so QUANTIZED acts alike on both, while text
 * conversion keeps double precision.
 */
#include "object/PropertyDouble.h"

#include "net/Packet.h"
#include "object/PropertyLayout.h"

RuntimeClass PropertyDouble::classRecord(u"PropertyDouble", &Property::classRecord, nullptr);

PropertyDouble::PropertyDouble(std::u16string name, int flags, double* pMember)
    : Property(std::move(name), flags), pMember(pMember) {}

void PropertyDouble::netSerializeProperty(Packet& packet) { serializeMember(packet, *pMember, flags); }

void PropertyDouble::serializeMember(Packet& packet, double& member, int flags) {
    float narrowed = static_cast<float>(member);
    if (flags & QUANTIZED) {
        packet.doFloat16(narrowed);
    } else {
        packet.doFloat(narrowed);
    }
    // Writing narrows too: after 0.1 is sent as a float, toString shows 0.100000001.
    member = narrowed;
}

bool PropertyDouble::addToLayout(PropertyLayout& layout) {
    return layout.addMember(PropertySlot::Kind::DOUBLE, flags, pMember);
}

std::u16string PropertyDouble::toString() const { return formatDecimal(*pMember); }

void PropertyDouble::fromString(const std::u16string& text) { scanDouble(text, *pMember); }
