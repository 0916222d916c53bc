#pragma once
#include "object/RPC.h"

class Quad;

// VegetationBend::construct: the reference image, carried by its name, on every side.
class RpcVegetationBendConstruct : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcVegetationBendConstruct(RyxBase* target = nullptr, Quad* quad = nullptr);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    Quad* quad;
};
