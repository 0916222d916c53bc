/*
 * Gives an enumeration property typed access to its member, converting through int32_t. The
 * virtual getValue and setValue serve the one member bound here, while the static pair takes the
 * member's address, so a shared layout can apply it to other objects of the class.
 */
#pragma once
#include "object/PropertyEnumBase.h"
#include "object/PropertyLayout.h"

#include <type_traits>

// Binds an enumeration (or int32) member of type E to an enumeration property.
template <class E> class PropertyEnum : public PropertyEnumBase {
    static_assert(std::is_enum_v<E> || std::is_same_v<E, int32_t>, "an enumeration or an int32 member");

public:
    PropertyEnum(std::u16string name, int flags, E* pMember, int32_t count, const std::u16string* names)
        : PropertyEnumBase(std::move(name), flags, count, names), pMember(pMember) {}

    int32_t getValue() const override { return static_cast<int32_t>(*pMember); }
    void setValue(int32_t value) override { *pMember = static_cast<E>(value); }
    bool addToLayout(PropertyLayout& layout) override {
        // Plain function pointers hold no reference to this property, so they stay usable after
        // its list is destroyed.
        return layout.addEnum(flags, pMember, &readMember, &writeMember);
    }

    static int32_t readMember(const void* member) { return static_cast<int32_t>(*static_cast<const E*>(member)); }
    static void writeMember(void* member, int32_t value) { *static_cast<E*>(member) = static_cast<E>(value); }

    E* pMember;
};
