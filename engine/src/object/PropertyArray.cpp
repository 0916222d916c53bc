/*
 * Moves a heap array whose length is already known from an earlier property. Writing goes element
 * by element, while reading checks the destination and the count, allocates, and copies all bytes
 * at once. The property and the shared layout both end in serializeMember, so the wire form is the
 * same on either path.
 */
#include "object/PropertyArray.h"

#include "core/ErrorManager.h"
#include "io/LittleEndian.h"
#include "net/Packet.h"
#include "object/PropertyLayout.h"

#include <bit>
#include <cstring>
#include <type_traits>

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
    // A non-null member would lose its old array. The count is bounded by the bytes left before
    // anything is allocated: with 30 bytes remaining, a V3 count may be at most 2 (30 / 12). A
    // count of 0 passes and leaves a non-null, empty array.
    if (!packet.check(*pData == NULL, "*pData == NULL", functionName(), __FILE__, __LINE__) ||
        !packet.check(count >= 0 && count <= packet.getRemaining() / Element::WIRE_SIZE,
                      "count >= 0 && count <= packet.getRemaining() / Element::WIRE_SIZE", functionName(), __FILE__,
                      __LINE__)) {
        return;
    }
    *pData = new T[static_cast<size_t>(count)];
    readElements(packet, *pData, count);
}

// The elements' floats lie in the packet as the array holds them, little-endian: one copy takes them all.
template <class T> void PropertyArray<T>::readElements(Packet& packet, T* elements, int32_t count) {
    // The raw copy needs an element that is exactly its floats, without padding.
    static_assert(sizeof(T) == Element::WIRE_SIZE && sizeof(float) == 4 && std::is_trivially_copyable_v<T>);
    packet.readBytes(elements, count * Element::WIRE_SIZE);
    if constexpr (std::endian::native != std::endian::little) {
        auto* bytes = reinterpret_cast<uint8_t*>(elements);
        for (int32_t i = 0; i < count * Element::WIRE_SIZE; i += 4) {
            const uint32_t word = readLittleEndian32(bytes + i);
            std::memcpy(bytes + i, &word, 4);
        }
    }
}

// The member templates are defined in this source, so another element type needs its own
// instantiation here.
template class PropertyArray<float>;
template class PropertyArray<V3>;
