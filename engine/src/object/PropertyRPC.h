#pragma once
#include "object/PropertyRPCBase.h"

// Holds one call of the RPC class R on the target; the call's arguments become the children.
template <class R> class PropertyRPC : public PropertyRPCBase {
public:
    PropertyRPC(std::u16string name, int flags, RyxBase* target) : PropertyRPCBase(std::move(name), flags) {
        call.pTarget = target;
        call.addArgumentsTo(this);
    }

    RPC* getRPC() override { return &call; }
    PropertySlot::CallFactory callFactory() const override { return &makeCall; }

    static RPC* makeCall() { return new R; }

    R call;
};
