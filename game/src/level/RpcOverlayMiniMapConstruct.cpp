/*
 * Has the target mini map build itself through local_construct. No map data is added to the call,
 * so the map is made from the state found where execute runs.
 */
#include "level/RpcOverlayMiniMapConstruct.h"

#include "level/OverlayMiniMap.h"

namespace {
RPC* createOverlayMiniMapConstructCall() {
    return new RpcOverlayMiniMapConstruct;
}
} // namespace

RpcClass RpcOverlayMiniMapConstruct::classRecord(0xcfb8ba75u, &RPC::classRecord,
                                                 createOverlayMiniMapConstructCall);

RpcOverlayMiniMapConstruct::RpcOverlayMiniMapConstruct(RyxBase* target) : RPC(target, true, true, false) {
    targetClass = &OverlayMiniMap::classRecord;
}

void RpcOverlayMiniMapConstruct::execute() {
    if (pTarget) {
        static_cast<OverlayMiniMap*>(pTarget)->local_construct();
    }
}
