#pragma once
#include "object/RPC.h"

// LightCord::construct: the cord as long as its image, on every side.
class RpcLightCordConstruct : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcLightCordConstruct(RyxBase* target = nullptr);

    void execute() override;
};
