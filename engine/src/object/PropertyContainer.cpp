/*
 * Passes serialisation, description and layout building on to the children in list order. That
 * order is the wire order, so writer and reader must build the same list. The add functions create
 * children bound to the caller's storage, which has to stay alive as long as they are used.
 */
#include "object/PropertyContainer.h"

#include "net/Packet.h"
#include "object/ChildIterator.h"
#include "object/PropertyDWORD.h"
#include "object/PropertyDouble.h"
#include "object/PropertyFloat.h"
#include "object/PropertyInt.h"
#include "object/PropertyLayout.h"
#include "object/PropertyPointer.h"
#include "util/V3.h"

RuntimeClass PropertyContainer::classRecord(u"PropertyContainer", &Property::classRecord, nullptr);

namespace {

// Either skip flag drops the child whatever the packet's kind. The layout's writesIn and readsIn
// apply the same rule by direction; change them together, or the list and the layout would produce
// different bytes.
bool isSerialized(const Property& child, const Packet& packet) {
    if (child.flags & (Property::SKIP_NETWORK | Property::SKIP_LOCAL_COPY)) {
        return false;
    }
    if ((child.flags & Property::ONLY_WHEN_WRITING) && !packet.bWriting) {
        return false;
    }
    return !((child.flags & Property::ONLY_WHEN_READING) && packet.bWriting);
}

} // namespace

PropertyContainer::PropertyContainer(std::u16string name, int flags) : Property(std::move(name), flags) {}

void PropertyContainer::netSerializeProperty(Packet& packet) {
    for (ChildIterator it(this, 0); !it.bDone; it.next()) {
        auto* child = static_cast<Property*>(it.current);
        if (isSerialized(*child, packet)) {
            child->netSerializeProperty(packet);
        }
    }
}

std::u16string PropertyContainer::toString() const {
    return firstChild ? u"..." : u"(empty)";
}

void PropertyContainer::fromString(const std::u16string&) {}

std::u16string PropertyContainer::describe() const {
    // A vector named pos with 1, 2 and 3 gives pos(x:1.0,y:2.0,z:3.0).
    std::u16string text = name + u"(";
    for (BasicLink* child = firstChild; child; child = child->next) {
        if (child != firstChild) {
            text += u',';
        }
        text += static_cast<Property*>(child)->describe();
    }
    return text + u")";
}

bool PropertyContainer::addToLayout(PropertyLayout& layout) { return layout.addChildren(*this); }

PropertyContainer* PropertyContainer::addVector(std::u16string vectorName, int vectorFlags, V3* vector) {
    // The flags stay on the container. Its components get 0, so QUANTIZED given here does not
    // reach them and they travel as full floats. The tree owns the container that is returned.
    auto* container =
        static_cast<PropertyContainer*>(addChild(new PropertyContainer(std::move(vectorName), vectorFlags)));
    container->addChild(new PropertyFloat(u"x", 0, &vector->x));
    container->addChild(new PropertyFloat(u"y", 0, &vector->y));
    container->addChild(new PropertyFloat(u"z", 0, &vector->z));
    return container;
}

void PropertyContainer::addIntArgument(int32_t* member) {
    addChild(new PropertyInt(u"", 0, member));
}

void PropertyContainer::addDwordArgument(uint32_t* member) {
    addChild(new PropertyDWORD(u"", 0, member));
}

void PropertyContainer::addDoubleArgument(double* member) {
    // A double argument is always QUANTIZED, so it travels as a 16-bit float, unlike the
    // components of addVector.
    addChild(new PropertyDouble(u"", Property::QUANTIZED, member));
}

void PropertyContainer::addObjectArgument(RyxBase** member) {
    addChild(new PropertyPointer(u"", 0, member, &RyxBase::classRecord));
}
