/*
 * Writes an object with everything it refers to and rebuilds the graph when read. Each object's
 * netSerialize comes back to doPointer2 for its own references, so the graph is walked
 * recursively, and the two maps stop the recursion at objects already met.
 */
#include "net/ObjectGraphPacket.h"

#include "net/ReplicationRole.h"
#include "object/RuntimeClass.h"

ObjectGraphPacket::ObjectGraphPacket(int flags, int size) : Packet(flags, size) {}

bool ObjectGraphPacket::doPointer2(RyxBase*& object) {
    if (bWriting) {
        int32_t index = 0;
        if (object) {
            // The object gets its index before its state is written, so a cycle leading back to it
            // writes just the index.
            const auto [entry, bNew] = indexOfObject.try_emplace(object, nextIndex);
            index = entry->second;
            doUInt(index);
            if (bNew) {
                ++nextIndex;
                writeObject(object);
            }
            return true;
        }
        doUInt(index);
        return false;
    }
    int32_t index = 0;
    doUInt(index);
    object = nullptr;
    if (index == 0 || isCorrupt()) {
        return false;
    }
    const auto known = objectOfIndex.find(index);
    object = known != objectOfIndex.end() ? known->second : readObject(index);
    return object != nullptr;
}

void ObjectGraphPacket::writeObject(RyxBase* object) {
    RuntimeClass* objectClass = object->getClass();
    doClassID(objectClass);
    object->netSerialize(*this);
    bool bRegistered = object->objectUID > 0;
    doBool(bRegistered);
}

RyxBase* ObjectGraphPacket::readObject(int32_t index) {
    RuntimeClass* objectClass = nullptr;
    doClassID(objectClass);
    // Tested before the factory runs, since the cast below holds only for classes derived from
    // RyxBase.
    if (isCorrupt() || !RYX_PACKET_CHECK(*this, objectClass->factory != NULL) ||
        !RYX_PACKET_CHECK(*this, objectClass->isKindOf(&RyxBase::classRecord))) {
        return nullptr;
    }
    auto* object = static_cast<RyxBase*>(objectClass->factory());
    // Entered before the state is read, so that references back to this object find it.
    objectOfIndex.emplace(index, object);
    object->netSerialize(*this);
    bool bRegistered = false;
    doBool(bRegistered);
    if (bRegistered && !isCorrupt()) {
        object->netPostReplicate();
        object->netPostReplicateGlobal();
        ReplicationRole* THEROLE = ReplicationRole::current();
        if (RYX_PACKET_CHECK(*this, THEROLE != NULL)) {
            THEROLE->registerObject(object, 0);
        }
    }
    return object;
}
