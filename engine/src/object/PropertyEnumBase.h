#pragma once
#include "object/Property.h"

#include <cstdint>
#include <string>

// An int32 member that takes one of count values, each with a name for its text form; carried as a
// signed variable-length number. PropertyEnum binds the member.
class PropertyEnumBase : public Property {
    RYX_DECLARE_CLASS()

public:
    // names: count value names, or null.
    PropertyEnumBase(std::u16string name, int flags, int32_t count, const std::u16string* names);

    void netSerializeProperty(Packet& packet) override;
    // The value's name; "%d" without a table or for a value outside it.
    std::u16string toString() const override;
    // "%d", accepted only from 0 to count - 1.
    void fromString(const std::u16string& text) override;

    static void serializeValue(Packet& packet, int32_t& value);

    virtual int32_t getValue() const = 0;
    virtual void setValue(int32_t value) = 0;

    int32_t count;
    const std::u16string* names;
};
