#pragma once
#include "net/Packet.h"
#include "object/RuntimeClass.h"
#include "object/RyxBase.h"

// Pointer arguments of the world's remote calls, written or read: a read that names an object (or a
// resource) of another class than the argument's is a packet fault, and the argument is null.
template <class T> void doObjectArgument(Packet& packet, T*& member) {
    RyxBase* object = member;
    packet.doPointer2(object);
    if (!packet.bWriting && object &&
        !RYX_PACKET_CHECK(packet, object->getClass()->isKindOf(&T::classRecord))) {
        object = nullptr;
    }
    member = static_cast<T*>(object);
}

template <class T> void doResourceArgument(Packet& packet, T*& member) {
    RyxBase* resource = member;
    packet.doResourcePointer2(resource);
    if (!packet.bWriting && resource &&
        !RYX_PACKET_CHECK(packet, resource->getClass()->isKindOf(&T::classRecord))) {
        resource = nullptr;
    }
    member = static_cast<T*>(resource);
}
