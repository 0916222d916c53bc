#pragma once
#include "object/RuntimeClass.h"

class RPC;

// The runtime class record of a remote-call class. Calls are not tree nodes, so their factory is kept
// here (createCall) and the node factory of the record stays null.
class RpcClass : public RuntimeClass {
public:
    using CallFactory = RPC* (*)();

    RpcClass(std::u16string_view name, RuntimeClass* parent, CallFactory createCall);
    RpcClass(uint32_t id, RuntimeClass* parent, CallFactory createCall);

    // The record of a remote-call class that can be created, or null.
    static const RpcClass* fromRecord(const RuntimeClass* record);

    CallFactory createCall;
};
