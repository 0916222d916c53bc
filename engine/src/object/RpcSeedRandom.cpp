/*
 * Replicates a random seed: all 32 bits travel, and execute hands them to the root object's
 * local_seedRandom.
 */
#include "object/RpcSeedRandom.h"

#include "net/Packet.h"
#include "object/PropertyContainer.h"
#include "object/RootObject.h"

namespace {
RPC* createRpcSeedRandom() { return new RpcSeedRandom; }
}  // namespace

RpcClass RpcSeedRandom::classRecord(0xcfad751bu, &RPC::classRecord, createRpcSeedRandom);

RpcSeedRandom::RpcSeedRandom(RyxBase* target, uint32_t seed) : RPC(target, true, true, false), seed(seed) {
    // execute casts pTarget to RootObject without a test of its own, so this requirement has to
    // stay in step with that cast.
    targetClass = &RootObject::classRecord;
}

void RpcSeedRandom::netSerialize(Packet& packet) {
    RPC::netSerialize(packet);
    packet.doDWORD(seed);
}

void RpcSeedRandom::addArgumentsTo(PropertyContainer* list) { list->addDwordArgument(&seed); }

void RpcSeedRandom::execute() { static_cast<RootObject*>(pTarget)->local_seedRandom(seed); }
