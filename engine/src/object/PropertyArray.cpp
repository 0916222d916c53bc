#include "object/PropertyArray.h"

#include "core/ErrorManager.h"
#include "net/Packet.h"

void PropertyArrayElement<float>::serialize(Packet& packet, float& element) {
    packet.doFloat(element);
}

void PropertyArrayElement<V3>::serialize(Packet& packet, V3& element) {
    packet.doFloat(element.x);
    packet.doFloat(element.y);
    packet.doFloat(element.z);
}

template <class T> void PropertyArray<T>::netSerializeProperty(Packet& packet) {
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

template class PropertyArray<float>;
template class PropertyArray<V3>;
