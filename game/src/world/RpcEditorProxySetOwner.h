/*
 * Declares the remote call that sets an editor proxy's owner, held as a plain pointer that is null
 * by default.
 */
#pragma once
#include "object/RPC.h"

class EditorObject;

// EditorProxy::setOwner: the proxy's owner, on every side.
class RpcEditorProxySetOwner : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcEditorProxySetOwner(RyxBase* target = nullptr, EditorObject* owner = nullptr);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    EditorObject* owner;
};
