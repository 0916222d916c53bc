#pragma once
#include "object/RyxBase.h"

// A small object that holds one reference to another; its compact form carries the reference too.
class RyxBasePointer : public RyxBase {
    RYX_DECLARE_CLASS()

public:
    void netSerializeCompact(Packet& packet) override;
    // The RyxBase properties, then "pObject".
    void addPropertiesTo(PropertyContainer* list) override;

    RyxBase* pObject = nullptr;
};
