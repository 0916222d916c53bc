#pragma once
#include "object/RpcClass.h"
#include "object/RyxBase.h"

class Packet;
class PropertyContainer;

// One call of a replicated method: the same call runs on the server and, through the network, on the
// clients (or on a client and the server), with its arguments serialised once. A method X has an RPC
// class holding its arguments, a stub X that builds the call and invokes it, and the implementation
// local_X that the call's execute runs on the target.
class RPC {
public:
    static RpcClass classRecord;
    virtual RuntimeClass* getClass() const { return &classRecord; }

    RPC() = default;
    RPC(RyxBase* target, bool bRunOnServer, bool bRunOnClient, bool bClientMayCall);
    RPC(const RPC&) = delete;
    RPC& operator=(const RPC&) = delete;
    virtual ~RPC() = default;

    // The target as an object reference, then each argument in order. A target read from a packet
    // must exist and be of targetClass.
    virtual void netSerialize(Packet& packet);
    // One unnamed property per argument, bound to the argument.
    virtual void addArgumentsTo(PropertyContainer* list);
    // Runs the method on the target.
    virtual void execute();

    // Whether the call must be sent to the peer from the current role.
    bool executeRemotely();
    // Runs execute when the call runs on this side, with the role's call flags set from the call.
    void executeLocally();
    // What a stub does: send the call when it must reach the peer, then run it here.
    void invoke();

    bool bRunOnServer = false;
    bool bRunOnClient = false;
    bool bClientMayCall = false;
    RyxBase* pTarget = nullptr;
    bool bSavedRunsOnServer = false;
    bool bSavedRunsOnClient = false;
    // The class the target must have.
    const RuntimeClass* targetClass = &RyxBase::classRecord;
};

// Declares the record of a remote-call class and its getClass.
#define RYX_DECLARE_RPC_CLASS()                                                                              \
public:                                                                                                      \
    static RpcClass classRecord;                                                                             \
    RuntimeClass* getClass() const override { return &classRecord; }
