/*
 * Has the target page context build itself through local_build. The cast in execute is unchecked
 * at run time, so it must name the same class as targetClass in the constructor.
 */
#include "level/RpcContextHowToPlayBuild.h"

#include "level/ContextHowToPlay.h"

namespace {
RPC* createContextHowToPlayBuildCall() {
    return new RpcContextHowToPlayBuild;
}
} // namespace

RpcClass RpcContextHowToPlayBuild::classRecord(0x1e6d245eu, &RPC::classRecord,
                                               createContextHowToPlayBuildCall);

RpcContextHowToPlayBuild::RpcContextHowToPlayBuild(RyxBase* target) : RPC(target, true, true, false) {
    targetClass = &ContextHowToPlay::classRecord;
}

void RpcContextHowToPlayBuild::execute() {
    if (pTarget) {
        static_cast<ContextHowToPlay*>(pTarget)->local_build();
    }
}
