/*
 * Binds a 32-bit colour in another object, sending it as one DWORD and converting it to and from
 * hexadecimal text.
 */
#include "object/PropertyUColor.h"

#include "net/Packet.h"
#include "object/PropertyLayout.h"
#include "util/StringUtils.h"

RuntimeClass PropertyUColor::classRecord(u"PropertyUColor", &Property::classRecord, nullptr);

PropertyUColor::PropertyUColor(std::u16string name, int flags, uint32_t* pMember)
    : Property(std::move(name), flags), pMember(pMember) {}

void PropertyUColor::netSerializeProperty(Packet& packet) { packet.doDWORD(*pMember); }

std::u16string PropertyUColor::toString() const { return formatString(u"%08x", *pMember); }

void PropertyUColor::fromString(const std::u16string& text) {
    uint64_t value = 0;
    // Text that does not scan leaves the colour unchanged. A larger value keeps its low 32 bits:
    // 0x1ff00ff00 is stored as 0xff00ff00.
    if (scanHex(text, value)) {
        *pMember = static_cast<uint32_t>(value);
    }
}

bool PropertyUColor::addToLayout(PropertyLayout& layout) {
    return layout.addMember(PropertySlot::Kind::DWORD, flags, pMember);
}
