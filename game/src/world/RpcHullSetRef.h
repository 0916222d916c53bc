/*
 * Declares the remote call that sets a hull's owner, which may be an object of any ZynObject
 * class.
 */
#pragma once
#include "object/RPC.h"

class ZynObject;

// Hull::setRef: the hull's owner, on every side.
class RpcHullSetRef : public RPC {
    RYX_DECLARE_RPC_CLASS()

  public:
    explicit RpcHullSetRef(RyxBase* target = nullptr, ZynObject* owner = nullptr);

    void netSerialize(Packet& packet) override;
    void addArgumentsTo(PropertyContainer* list) override;
    void execute() override;

    ZynObject* owner;
};
