#pragma once
#include "object/BasicLink.h"

class RyxBase;

// A list that refers to objects without owning them. As a head it holds entries; as an entry,
// owner is the object it stands for. Destroying it neither deletes nor unlinks anything.
class ObjectList : public BasicLink {
public:
    explicit ObjectList(RyxBase* owner = nullptr) : owner(owner) {}
    ~ObjectList() override;

    RyxBase* owner;
};
