/*
 * Gives RuntimeClass a null node factory and keeps the call factory here; fromRecord returns null
 * for a null record, another kind of record or a missing factory.
 */
#include "object/RpcClass.h"

RpcClass::RpcClass(std::u16string_view name, RuntimeClass* parent, CallFactory createCall)
    : RuntimeClass(name, parent, nullptr), createCall(createCall) {}

RpcClass::RpcClass(uint32_t id, RuntimeClass* parent, CallFactory createCall)
    : RuntimeClass(id, parent, nullptr), createCall(createCall) {}

const RpcClass* RpcClass::fromRecord(const RuntimeClass* record) {
    const auto* rpcClass = dynamic_cast<const RpcClass*>(record);
    return rpcClass && rpcClass->createCall ? rpcClass : nullptr;
}
