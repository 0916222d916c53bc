/*
 * Carries an enumeration as an int32 and leaves the member's real type to the subclass's getValue
 * and setValue. Fetching, passing through the packet and storing is one path for both directions.
 */
#include "object/PropertyEnumBase.h"

#include "net/Packet.h"
#include "util/StringUtils.h"

RuntimeClass PropertyEnumBase::classRecord(u"PropertyEnumBase", &Property::classRecord, nullptr);

PropertyEnumBase::PropertyEnumBase(std::u16string name, int flags, int32_t count, const std::u16string* names)
    : Property(std::move(name), flags), count(count), names(names) {}

void PropertyEnumBase::netSerializeProperty(Packet& packet) {
    int32_t value = getValue();
    serializeValue(packet, value);
    setValue(value);
}

void PropertyEnumBase::serializeValue(Packet& packet, int32_t& value) { packet.doInt(value); }

std::u16string PropertyEnumBase::toString() const {
    const int32_t value = getValue();
    // With a count of 3, value 2 gives names[2], while 3 and -1 print as numbers.
    if (names && value >= 0 && value < count) {
        return names[value];
    }
    return formatString(u"%d", value);
}

void PropertyEnumBase::fromString(const std::u16string& text) {
    int32_t value = 0;
    // Names are not looked up: a name from the table is ignored unless it begins with a number in
    // range.
    if (scanInt(text, value) && value >= 0 && value < count) {
        setValue(value);
    }
}
