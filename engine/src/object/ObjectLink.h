#pragma once
#include "object/BasicLink.h"

#include <cstdint>

class RyxBase;

// A weak reference held as a member by its holder; cut automatically when the target dies,
// and the holder then receives an event of type 0.
class ObjectLink : public BasicLink {
public:
    explicit ObjectLink(RyxBase* holder = nullptr) : holder(holder) {}
    ~ObjectLink() override;

    // Refers to the object; null cuts the link.
    void link(RyxBase* newTarget);

    RyxBase* target = nullptr;
    RyxBase* holder;

    // Counts every call of link, so a copy of targets can tell that it may be out of date.
    static uint32_t retargetCount;
};
