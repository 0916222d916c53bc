/*
 * Wraps the editor's showClassConstructors in a call object. The class record holds the factory,
 * and the constructor names ContextEditor as the target class that execute casts to.
 */
#include "editor/RpcContextEditorShowClassConstructors.h"

#include "editor/ContextEditor.h"

namespace {
// The factory leaves the target null, and execute does nothing until one is set.
RPC* createContextEditorShowClassConstructorsCall() {
    return new RpcContextEditorShowClassConstructors;
}
} // namespace

RpcClass RpcContextEditorShowClassConstructors::classRecord(0x378fed7au, &RPC::classRecord,
                                                            createContextEditorShowClassConstructorsCall);

RpcContextEditorShowClassConstructors::RpcContextEditorShowClassConstructors(RyxBase* target)
    : RPC(target, true, true, false) {
    targetClass = &ContextEditor::classRecord;
}

void RpcContextEditorShowClassConstructors::execute() {
    if (pTarget) {
        static_cast<ContextEditor*>(pTarget)->showClassConstructors();
    }
}
