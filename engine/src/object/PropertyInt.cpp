#include "object/PropertyInt.h"

#include "net/Packet.h"
#include "util/StringUtils.h"

RuntimeClass PropertyInt::classRecord(u"PropertyInt", &Property::classRecord, nullptr);

PropertyInt::PropertyInt(std::u16string name, int flags, int32_t* pMember)
    : Property(std::move(name), flags), pMember(pMember) {}

void PropertyInt::netSerializeProperty(Packet& packet) {
    if (!(flags & UNSIGNED)) {
        packet.doInt(*pMember);
        return;
    }
    uint32_t pattern = static_cast<uint32_t>(*pMember);
    packet.doUInt(pattern);
    *pMember = static_cast<int32_t>(pattern);
}

std::u16string PropertyInt::toString() const { return formatString(u"%d", *pMember); }

void PropertyInt::fromString(const std::u16string& text) { scanInt(text, *pMember); }
