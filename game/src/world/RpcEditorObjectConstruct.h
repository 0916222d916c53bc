#pragma once
#include "object/RPC.h"

// EditorObject::construct: sets the object up with its draw-order proxy, on every side.
class RpcEditorObjectConstruct : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcEditorObjectConstruct(RyxBase* target = nullptr);

    void execute() override;
};
