#pragma once
#include "object/RPC.h"

#include <cstdint>

// Terrain::construct: the columns, their spacing and the outline, on every side.
class RpcTerrainConstruct : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcTerrainConstruct(RyxBase* target = nullptr, int32_t segments = 0, int32_t segmentWidth = 0);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    int32_t segments;
    int32_t segmentWidth;
};
