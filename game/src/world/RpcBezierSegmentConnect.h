/*
 * Declares the remote call that joins a Bezier segment to its path and end vertices.
 */
#pragma once
#include "object/RPC.h"

class BezierPath;
class BezierVertex;

// BezierSegment::connect: the segment's path and its two vertices, on every side.
class RpcBezierSegmentConnect : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    // The defaults let the factory build the call with no arguments, with null pointers for
    // netSerialize to fill.
    explicit RpcBezierSegmentConnect(RyxBase* target = nullptr, BezierPath* path = nullptr,
                                     BezierVertex* first = nullptr, BezierVertex* second = nullptr);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    BezierPath* path;
    BezierVertex* first;
    BezierVertex* second;
};
