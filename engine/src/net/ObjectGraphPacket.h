#pragma once
#include "net/Packet.h"

#include <cstdint>
#include <unordered_map>

// A packet that carries whole object graphs: the first reference to an object carries its class and
// complete state, later ones a back-reference to it. Reading builds a fresh copy of the graph. Made
// for one copy: written once, rewound, read once.
class ObjectGraphPacket : public Packet {
public:
    ObjectGraphPacket(int flags, int size);

    // Index (0 = null); on an object's first occurrence its class, state and whether it was registered.
    bool doPointer2(RyxBase*& object) override;

    std::unordered_map<RyxBase*, int32_t> indexOfObject;
    std::unordered_map<int32_t, RyxBase*> objectOfIndex;
    int32_t nextIndex = 1;

private:
    void writeObject(RyxBase* object);
    RyxBase* readObject(int32_t index);
};
