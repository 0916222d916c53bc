#pragma once
#include "core/ErrorManager.h"
#include "net/Packet.h"
#include "object/PropertyArrayBase.h"
#include "util/StringUtils.h"
#include "util/V3.h"

#include <cstdint>

// How one array element travels, and the element's name in error reports.
template <class T> struct PropertyArrayElement;

template <> struct PropertyArrayElement<float> {
    static constexpr int WIRE_SIZE = 4;
    static constexpr const char* NAME = "float";
    static void serialize(Packet& packet, float& element) { packet.doFloat(element); }
};

template <> struct PropertyArrayElement<V3> {
    static constexpr int WIRE_SIZE = 12;
    static constexpr const char* NAME = "class V3";
    static void serialize(Packet& packet, V3& element) {
        packet.doFloat(element.x);
        packet.doFloat(element.y);
        packet.doFloat(element.z);
    }
};

// A float or V3 array (or another element type with a PropertyArrayElement) and its count. Reading
// allocates the array with new[] into the member, which must be null; the owner frees it with delete[].
template <class T> class PropertyArray : public PropertyArrayBase {
public:
    PropertyArray(std::u16string name, int flags, T** pData, int32_t* pCount)
        : PropertyArrayBase(std::move(name), flags), pData(pData), pCount(pCount) {}

    void netSerializeProperty(Packet& packet) override {
        const int32_t count = *pCount;
        if (packet.bWriting) {
            RYX_ASSERT(*pData != NULL || count == 0);
            for (int32_t i = 0; i < count; ++i) {
                Element::serialize(packet, (*pData)[i]);
            }
            return;
        }
        if (!packet.check(*pData == NULL, "*pData == NULL", functionName(), __FILE__, __LINE__) ||
            !RYX_PACKET_CHECK(packet, count >= 0 && count <= packet.getRemaining() / Element::WIRE_SIZE)) {
            return;
        }
        *pData = new T[static_cast<size_t>(count)];
        for (int32_t i = 0; i < count; ++i) {
            Element::serialize(packet, (*pData)[i]);
        }
    }

    std::u16string toString() const override { return formatString(u"array[%d]", *pCount); }

    T** pData;
    int32_t* pCount;

private:
    using Element = PropertyArrayElement<T>;

    static std::u16string functionName() {
        return formatString(u"PropertyArray<%hs>::netSerializeProperty", Element::NAME);
    }
};
