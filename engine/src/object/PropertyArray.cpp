#include "object/PropertyArray.h"

#include "core/ErrorManager.h"
#include "net/Packet.h"
#include "object/PropertyLayout.h"

void PropertyArrayElement<float>::serialize(Packet& packet, float& element) {
    packet.doFloat(element);
}

void PropertyArrayElement<V3>::serialize(Packet& packet, V3& element) {
    packet.doFloat(element.x);
    packet.doFloat(element.y);
    packet.doFloat(element.z);
}

template <class T> void PropertyArray<T>::netSerializeProperty(Packet& packet) {
    serializeMember(packet, pData, *pCount);
}

template <class T> bool PropertyArray<T>::addToLayout(PropertyLayout& layout) {
    return layout.addArray(Element::KIND, flags, pData, pCount);
}

template <class T> void PropertyArray<T>::serializeMember(Packet& packet, T** pData, int32_t count) {
    if (packet.bWriting) {
        RYX_ASSERT_AS(functionName(), *pData != NULL || count == 0);
        for (int32_t i = 0; i < count; ++i) {
            Element::serialize(packet, (*pData)[i]);
        }
        return;
    }
    if (!packet.check(*pData == NULL, "*pData == NULL", functionName(), __FILE__, __LINE__) ||
        !packet.check(count >= 0 && count <= packet.getRemaining() / Element::WIRE_SIZE,
                      "count >= 0 && count <= packet.getRemaining() / Element::WIRE_SIZE", functionName(), __FILE__,
                      __LINE__)) {
        return;
    }
    *pData = new T[static_cast<size_t>(count)];
    for (int32_t i = 0; i < count; ++i) {
        Element::serialize(packet, (*pData)[i]);
    }
}

template class PropertyArray<float>;
template class PropertyArray<V3>;
