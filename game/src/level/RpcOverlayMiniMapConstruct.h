#pragma once
#include "object/RPC.h"

// OverlayMiniMap::construct: the map of the moment, on every side.
class RpcOverlayMiniMapConstruct : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcOverlayMiniMapConstruct(RyxBase* target = nullptr);
    void execute() override;
};
