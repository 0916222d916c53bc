#pragma once
#include "object/PropertyArrayBase.h"
#include "object/PropertySlot.h"
#include "util/StringUtils.h"
#include "util/V3.h"

#include <cstdint>

class Packet;

// How one array element travels, and the element's name in error reports.
template <class T> struct PropertyArrayElement;

template <> struct PropertyArrayElement<float> {
    static constexpr int WIRE_SIZE = 4;
    static constexpr const char* NAME = "float";
    static constexpr PropertySlot::Kind KIND = PropertySlot::Kind::FLOAT_ARRAY;
    static void serialize(Packet& packet, float& element);
};

template <> struct PropertyArrayElement<V3> {
    static constexpr int WIRE_SIZE = 12;
    static constexpr const char* NAME = "class V3";
    static constexpr PropertySlot::Kind KIND = PropertySlot::Kind::V3_ARRAY;
    static void serialize(Packet& packet, V3& element);
};

// A float or V3 array and its count. Reading allocates the array with new[] into the member, which must
// be null; the owner frees it with delete[].
template <class T> class PropertyArray : public PropertyArrayBase {
public:
    PropertyArray(std::u16string name, int flags, T** pData, int32_t* pCount)
        : PropertyArrayBase(std::move(name), flags), pData(pData), pCount(pCount) {}

    void netSerializeProperty(Packet& packet) override;

    std::u16string toString() const override { return formatString(u"array[%d]", *pCount); }
    bool addToLayout(PropertyLayout& layout) override;
    // Writes count elements of the array, or reads count elements into a new array stored in *pData.
    static void serializeMember(Packet& packet, T** pData, int32_t count);

    T** pData;
    int32_t* pCount;

private:
    using Element = PropertyArrayElement<T>;

    static void readElements(Packet& packet, T* elements, int32_t count);

    static const std::u16string& functionName() {
        static const std::u16string name =
            formatString(u"PropertyArray<%hs>::netSerializeProperty", Element::NAME);
        return name;
    }
};

extern template class PropertyArray<float>;
extern template class PropertyArray<V3>;
