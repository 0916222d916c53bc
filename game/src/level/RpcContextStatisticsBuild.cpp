/*
 * Has the target statistics page build itself through local_build. No figures are added to the
 * call, only the target; execute's unchecked cast relies on the target being a ContextStatistics.
 */
#include "level/RpcContextStatisticsBuild.h"

#include "level/ContextStatistics.h"

namespace {
RPC* createContextStatisticsBuildCall() {
    return new RpcContextStatisticsBuild;
}
} // namespace

RpcClass RpcContextStatisticsBuild::classRecord(0x529b77f9u, &RPC::classRecord,
                                                createContextStatisticsBuildCall);

RpcContextStatisticsBuild::RpcContextStatisticsBuild(RyxBase* target) : RPC(target, true, true, false) {
    targetClass = &ContextStatistics::classRecord;
}

void RpcContextStatisticsBuild::execute() {
    if (pTarget) {
        static_cast<ContextStatistics*>(pTarget)->local_build();
    }
}
