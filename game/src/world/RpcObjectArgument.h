#pragma once
#include "net/Packet.h"
#include "object/RuntimeClass.h"
#include "object/RyxBase.h"

// An object argument of a remote call: read back as null when the packet names an object of another
// class.
template <class T> void doObjectArgument(Packet& packet, T*& member) {
    RyxBase* object = member;
    packet.doPointer2(object);
    if (!packet.bWriting && object &&
        !RYX_PACKET_CHECK(packet, object->getClass()->isKindOf(&T::classRecord))) {
        object = nullptr;
    }
    member = static_cast<T*>(object);
}

// A resource argument of a remote call, read back as null when the packet names a resource of another
// class.
template <class T> void doResourceArgument(Packet& packet, T*& member) {
    RyxBase* resource = member;
    packet.doResourcePointer2(resource);
    if (!packet.bWriting && resource &&
        !RYX_PACKET_CHECK(packet, resource->getClass()->isKindOf(&T::classRecord))) {
        resource = nullptr;
    }
    member = static_cast<T*>(resource);
}
