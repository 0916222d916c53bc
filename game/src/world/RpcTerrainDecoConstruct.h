#pragma once
#include "object/RPC.h"

#include <cstdint>

class Quad;
class Terrain;

// TerrainDeco::construct: the strip's terrain, image, column count and flags, on every side.
class RpcTerrainDecoConstruct : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcTerrainDecoConstruct(RyxBase* target = nullptr, Terrain* terrain = nullptr,
                                     Quad* quad = nullptr, int32_t segments = 0, int32_t flags = 0);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    Terrain* terrain;
    Quad* quad;
    int32_t segments;
    int32_t flags;
};
