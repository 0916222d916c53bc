/*
 * Gives the tree a node that refers to one other object and carries that reference in both its
 * full and its compact packet form.
 */
#include "object/RyxBasePointer.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"
#include "object/PropertyPointer.h"

namespace {
BasicLink* createRyxBasePointer() { return new RyxBasePointer; }
}  // namespace

RuntimeClass RyxBasePointer::classRecord(u"RyxBasePointer", &RyxBase::classRecord, createRyxBasePointer);

void RyxBasePointer::netSerializeCompact(Packet& packet) {
    RyxBase::netSerializeCompact(packet);
    // The compact form leaves out the properties, so the pointer has to travel here, after the
    // child list.
    packet.doPointer2(pObject);
}

void RyxBasePointer::addPropertiesTo(PropertyContainer* list) {
    RyxBase::addPropertiesTo(list);
    list->addChild(new PropertyPointer(u"pObject", 0, &pObject, &RyxBase::classRecord));
}
