/*
 * Binds a uint32 member and shows it as eight hexadecimal digits. The layout's DWORD case makes
 * the same packet call, so a change of wire form has to be made in both.
 */
#include "object/PropertyDWORD.h"

#include "net/Packet.h"
#include "object/PropertyLayout.h"
#include "util/StringUtils.h"

RuntimeClass PropertyDWORD::classRecord(u"PropertyDWORD", &Property::classRecord, nullptr);

PropertyDWORD::PropertyDWORD(std::u16string name, int flags, uint32_t* pMember)
    : Property(std::move(name), flags), pMember(pMember) {}

void PropertyDWORD::netSerializeProperty(Packet& packet) { packet.doDWORD(*pMember); }

std::u16string PropertyDWORD::toString() const { return formatString(u"%08x", *pMember); }

void PropertyDWORD::fromString(const std::u16string& text) {
    uint64_t value = 0;
    // Unreadable text leaves the member alone. Longer values keep their low 32 bits: 1ffffffff
    // becomes ffffffff.
    if (scanHex(text, value)) {
        *pMember = static_cast<uint32_t>(value);
    }
}

bool PropertyDWORD::addToLayout(PropertyLayout& layout) {
    return layout.addMember(PropertySlot::Kind::DWORD, flags, pMember);
}
