/*
 * Runs local_construct on an editor object as a remote call. The call adds no arguments of its
 * own, so execute needs only the target.
 */
#include "world/RpcEditorObjectConstruct.h"

#include "world/EditorObject.h"

namespace {
RPC* createEditorObjectConstructCall() {
    return new RpcEditorObjectConstruct;
}
} // namespace

RpcClass RpcEditorObjectConstruct::classRecord(0x04a77e06u, &RPC::classRecord,
                                               createEditorObjectConstructCall);

RpcEditorObjectConstruct::RpcEditorObjectConstruct(RyxBase* target) : RPC(target, true, true, false) {
    targetClass = &EditorObject::classRecord;
}

void RpcEditorObjectConstruct::execute() {
    // A call without a target does nothing.
    if (pTarget) {
        static_cast<EditorObject*>(pTarget)->local_construct();
    }
}
