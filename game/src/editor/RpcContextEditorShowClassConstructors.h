#pragma once
#include "object/RPC.h"

// ContextEditor::showClassConstructors, the class-list button of the editor's own settings.
class RpcContextEditorShowClassConstructors : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcContextEditorShowClassConstructors(RyxBase* target = nullptr);

    void execute() override;
};
