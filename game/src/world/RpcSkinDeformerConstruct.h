#pragma once
#include "object/RPC.h"

class Quad;

// SkinDeformer::construct: the reference image, carried by its name, on every side.
class RpcSkinDeformerConstruct : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcSkinDeformerConstruct(RyxBase* target = nullptr, Quad* quad = nullptr);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    Quad* quad;
};
