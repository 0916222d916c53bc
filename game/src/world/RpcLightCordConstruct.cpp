/*
 * Runs LightCord's own local_construct as a remote call. No image is sent, because local_construct
 * looks up its fixed quad by name where it runs.
 */
#include "world/RpcLightCordConstruct.h"

#include "world/LightCord.h"

namespace {
RPC* createLightCordConstructCall() {
    return new RpcLightCordConstruct;
}
} // namespace

RpcClass RpcLightCordConstruct::classRecord(0x6b924dc9u, &RPC::classRecord, createLightCordConstructCall);

RpcLightCordConstruct::RpcLightCordConstruct(RyxBase* target) : RPC(target, true, true, false) {
    targetClass = &LightCord::classRecord;
}

void RpcLightCordConstruct::execute() {
    if (pTarget) {
        static_cast<LightCord*>(pTarget)->local_construct();
    }
}
