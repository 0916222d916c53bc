#pragma once
#include "object/ObjectLink.h"
#include "object/PropertyLayout.h"
#include "object/PropertyReferenceBase.h"

// A weak link member of the owner, seen as a pointer to T. Setting it re-targets the link.
template <class T> class PropertyReference : public PropertyReferenceBase {
public:
    PropertyReference(std::u16string name, int flags, ObjectLink* pLink)
        : PropertyReferenceBase(std::move(name), flags, &cached, &T::classRecord), pLink(pLink),
          cached(pLink->target) {}

    void set(RyxBase* object) override {
        cached = object;
        pLink->link(object);
    }
    bool addToLayout(PropertyLayout& layout) override {
        return layout.addPointer(PropertySlot::Kind::REFERENCE, flags, pLink, pClassFilter);
    }

    ObjectLink* pLink;
    RyxBase* cached;
};
