#pragma once
#include "object/RPC.h"

class Hull;
class HullVertex;

// HullSegment::connect: the segment's hull and its two vertices, on every side.
class RpcHullSegmentConnect : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcHullSegmentConnect(RyxBase* target = nullptr, Hull* hull = nullptr,
                                   HullVertex* first = nullptr, HullVertex* second = nullptr);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    Hull* hull;
    HullVertex* first;
    HullVertex* second;
};
