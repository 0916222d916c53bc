/*
 * Binds an int32 member and picks its signed or unsigned wire form from the flags. The property
 * and the shared layout both go through serializeMember, so they cannot differ in that choice.
 */
#include "object/PropertyInt.h"

#include "net/Packet.h"
#include "object/PropertyLayout.h"
#include "util/StringUtils.h"

RuntimeClass PropertyInt::classRecord(u"PropertyInt", &Property::classRecord, nullptr);

PropertyInt::PropertyInt(std::u16string name, int flags, int32_t* pMember)
    : Property(std::move(name), flags), pMember(pMember) {}

void PropertyInt::netSerializeProperty(Packet& packet) { serializeMember(packet, *pMember, flags); }

void PropertyInt::serializeMember(Packet& packet, int32_t& member, int flags) {
    if (!(flags & UNSIGNED)) {
        packet.doInt(member);
        return;
    }
    // The same 32 bits are sent as an unsigned number: -1 goes out as 4294967295 and turns back
    // into -1 on reading.
    uint32_t pattern = static_cast<uint32_t>(member);
    packet.doUInt(pattern);
    member = static_cast<int32_t>(pattern);
}

bool PropertyInt::addToLayout(PropertyLayout& layout) {
    return layout.addMember(PropertySlot::Kind::INT, flags, pMember);
}

std::u16string PropertyInt::toString() const { return formatString(u"%d", *pMember); }

void PropertyInt::fromString(const std::u16string& text) { scanInt(text, *pMember); }
