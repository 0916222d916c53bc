/*
 * Checks where a remote call runs and when it is sent, for a server role and for a client role.
 * invoke consults the current role, which logs the class names of sent calls, and then executes
 * the call here or not according to the three flags given to the RPC constructor: runs on the
 * server, runs on the client, may be started by a client. The receiving side is played by
 * sendAndReceive, which passes a call through a packet and hands back a new one to run with
 * executeLocally. Targets travel as UIDs, so they must be registered with the role beforehand.
 */
#include "core/ErrorManager.h"
#include "net/Packet.h"
#include "object/RpcAddChild.h"
#include "object/RpcSetState.h"
#include "object/RpcSetStateDelayed.h"
#include "object/RuntimeClassManager.h"
#include "support/FakeRole.h"
#include "support/FatalErrorCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class StateProbe : public RyxBase {
    RYX_DECLARE_CLASS()

public:
    // Counting the notifications lets a test tell a state that was set silently from one that was
    // announced.
    void onStateChange() override { ++stateChanges; }
    int stateChanges = 0;
};

// A call whose target must be a StateProbe.
class ProbeCall : public RPC {
    RYX_DECLARE_RPC_CLASS()

public:
    explicit ProbeCall(RyxBase* target = nullptr) : RPC(target, true, true, false) {
        // Narrows the accepted targets: reading this call with a target of another class marks a
        // checked packet as corrupt.
        targetClass = &StateProbe::classRecord;
    }
};

// A call that runs on the client side only.
class ClientOnlyCall : public RPC {
    RYX_DECLARE_RPC_CLASS()

public:
    explicit ClientOnlyCall(RyxBase* target = nullptr) : RPC(target, false, true, false) {}
    void execute() override { ++executions; }
    // Static, because the tests invoke temporaries that are gone before the count is checked. A
    // test has to reset it to zero first.
    static inline int executions = 0;
};

// A call on both sides that makes a replicated call while it executes.
class NestingCall : public RPC {
    RYX_DECLARE_RPC_CLASS()

public:
    explicit NestingCall(RyxBase* target = nullptr) : RPC(target, true, true, false) {}
    // Runs inside invoke, so the role's flags are in their executing state here. The flag is
    // copied because it is cleared again by the time invoke returns.
    void execute() override {
        ReplicationRole* role = ReplicationRole::current();
        bSawRunsOnClient = role->bRPCRunsOnClient;
        pTarget->rpcSetState(4);
    }
    bool bSawRunsOnClient = false;
};

// A call that a client may start; it runs on the server only.
class ClientRequest : public RPC {
    RYX_DECLARE_RPC_CLASS()

public:
    explicit ClientRequest(RyxBase* target = nullptr) : RPC(target, true, false, true) {}
    void execute() override { ++executions; }
    static inline int executions = 0;
};

RuntimeClass StateProbe::classRecord(u"zzStateProbe", &RyxBase::classRecord, nullptr);
// This call needs a factory because sendAndReceive creates the received copy from the class
// record. The records with a null factory belong to classes that are only constructed directly.
RpcClass ProbeCall::classRecord(u"zzProbeCall", &RPC::classRecord,
                                [] { return static_cast<RPC*>(new ProbeCall); });
RpcClass ClientOnlyCall::classRecord(u"zzClientOnlyCall", &RPC::classRecord, nullptr);
RpcClass NestingCall::classRecord(u"zzNestingCall", &RPC::classRecord, nullptr);
RpcClass ClientRequest::classRecord(u"zzClientRequest", &RPC::classRecord, nullptr);

// Writes the call as a role does (class, then the call), and reads it back as a receiver does.
std::unique_ptr<RPC> sendAndReceive(RPC& call, bool bChecked, std::unique_ptr<Packet>* keptPacket = nullptr) {
    // Sorting comes before both doClassID calls, so the ID is written and read under the same
    // class order.
    RuntimeClassManager::getInstance().sortClasses();
    auto packet = std::make_unique<Packet>(Packet::NETWORK, 64);
    RuntimeClass* callClass = call.getClass();
    packet->doClassID(callClass);
    call.netSerialize(*packet);
    packet->rewindToRead();
    // Checking is switched on only after writing, so it affects just the reading half.
    packet->setChecked(bChecked);
    RuntimeClass* readClass = nullptr;
    packet->doClassID(readClass);
    std::unique_ptr<RPC> received(RpcClass::fromRecord(readClass)->createCall());
    received->netSerialize(*packet);
    // Handing over the packet lets the caller ask whether it was found corrupt. The call is
    // returned in that case too, so a checked read has to be judged by the packet.
    if (keptPacket) {
        *keptPacket = std::move(packet);
    }
    return received;
}

TEST(RPC, ServerSendsBothSidedCallsAndRunsThemToo) {
    RyxBase parent;
    RyxBase child;
    FakeRole server(true);
    server.registerObject(&parent, 1);
    server.registerObject(&child, 2);
    parent.rpcAddChild(&child);
    EXPECT_EQ(server.sent, std::vector<std::u16string>{u"_02468b57"});
    EXPECT_EQ(child.parent, &parent);
    // Both objects live on the stack, so the child is detached before either goes out of scope.
    parent.removeChild(&child);
    server.unregisterAll();
}

// The nested rpcSetState takes effect on the server, giving state 4, but only the outer call
// appears among the sent ones. Both role flags must be false again afterwards, or later calls
// would be treated as nested.
TEST(RPC, CallsMadeInsideACallOnTheServerAreNotSent) {
    StateProbe target;
    FakeRole server(true);
    NestingCall call(&target);
    call.invoke();
    EXPECT_EQ(server.sent, std::vector<std::u16string>{u"zzNestingCall"});
    EXPECT_TRUE(call.bSawRunsOnClient);
    EXPECT_EQ(target.state, 4);
    EXPECT_FALSE(server.bRPCRunsOnServer);
    EXPECT_FALSE(server.bRPCRunsOnClient);
}

TEST(RPC, ClientOnlyCallOnTheServerIsSentNotRun) {
    RyxBase target;
    FakeRole server(true);
    ClientOnlyCall::executions = 0;
    ClientOnlyCall(&target).invoke();
    EXPECT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(ClientOnlyCall::executions, 0);
}

// A call flagged as startable by clients is sent but not run locally. RpcSetState lacks that
// permission, so invoking it on a client is fatal and leaves the state at 0.
TEST(RPC, ClientsSendOnlyCallsTheyMayMake) {
    RyxBase target;
    FakeRole client(false);
    ClientRequest::executions = 0;
    ClientRequest(&target).invoke();
    EXPECT_EQ(client.sent, std::vector<std::u16string>{u"zzClientRequest"});
    EXPECT_EQ(ClientRequest::executions, 0);

    RpcSetState forbidden(&target, 2);
    EXPECT_NE(fatalTextOf([&] { forbidden.invoke(); }).find(u"Can't call 'RyxBase::_21ae2a05' client-side."),
              std::u16string::npos);
    EXPECT_EQ(target.state, 0);
}

TEST(RPC, ReceivedSetStateChangesTheStateWithoutNotification) {
    StateProbe target;
    target.timeInState = 3;
    FakeRole client(false);
    client.registerObject(&target, 7);
    RpcSetState call(&target, 6);
    std::unique_ptr<RPC> received = sendAndReceive(call, false);
    // Set beforehand to show that executeLocally leaves the flag as it found it instead of
    // clearing it.
    client.bRPCRunsOnServer = true;
    received->executeLocally();
    EXPECT_TRUE(client.bRPCRunsOnServer);
    EXPECT_EQ(target.state, 6);
    EXPECT_EQ(target.timeInState, 0);
    // A received RpcSetState sets the state and restarts its time but does not call onStateChange,
    // unlike a received delayed call with a delay of 0, which does.
    EXPECT_EQ(target.stateChanges, 0);
    client.unregisterAll();
}

TEST(RPC, SetStateDelayedOnServerAndClient) {
    StateProbe onServer;
    StateProbe onClient;
    {
        FakeRole server(true);
        // A positive delay only records the time left and keeps the state; a delay of 0 changes
        // the state at once and notifies.
        onServer.rpcSetStateDelayed(5, 0.5);
        EXPECT_EQ(server.sent.size(), 1u);
        EXPECT_EQ(onServer.state, 0);
        EXPECT_EQ(onServer.stateLeft, 0.5);
        onServer.rpcSetStateDelayed(7, 0);
        EXPECT_EQ(onServer.state, 7);
        EXPECT_EQ(onServer.stateChanges, 1);
    }
    // The server role ended with the block above, so just one role exists at a time.
    FakeRole client(false);
    client.registerObject(&onClient, 3);
    // At this size a 16-bit float has steps of 1/4096. 0.3 is 1228.8 steps, cut to 1228, which
    // gives 0.2998046875.
    RpcSetStateDelayed call(&onClient, 5, 0.3);
    std::unique_ptr<RPC> received = sendAndReceive(call, false);
    // The delay arrives as a 16-bit float.
    EXPECT_EQ(static_cast<RpcSetStateDelayed*>(received.get())->delay, 0.2998046875);
    received->executeLocally();
    EXPECT_EQ(onClient.stateGoto, 5);
    EXPECT_EQ(onClient.state, 0);
    RpcSetStateDelayed now(&onClient, 8, 0);
    sendAndReceive(now, false)->executeLocally();
    EXPECT_EQ(onClient.state, 8);
    EXPECT_EQ(onClient.stateChanges, 1);
    client.unregisterAll();
}

TEST(RPC, ReceivedCallsNameExistingTargetsAndFreeChildren) {
    RyxBase root;
    RyxBase* child = root.addChild(new RyxBase);
    FakeRole client(false);
    client.registerObject(&root, 1);
    client.registerObject(child, 2);

    // The root named as a child of its own child would close a cycle.
    RpcAddChild cycle(child, &root);
    // The root has no parent of its own, so only the cycle can be the reason for refusing this
    // call.
    std::unique_ptr<Packet> packet;
    sendAndReceive(cycle, true, &packet);
    EXPECT_TRUE(packet->isCorrupt());

    // Refused because the child already has a parent, even though that parent is the very target
    // named here.
    RpcAddChild stolen(&root, child);
    sendAndReceive(stolen, true, &packet);
    EXPECT_TRUE(packet->isCorrupt());

    // The root is registered and exists, but it is a RyxBase while ProbeCall demands a StateProbe.
    ProbeCall wrongClass(&root);
    sendAndReceive(wrongClass, true, &packet);
    EXPECT_TRUE(packet->isCorrupt());
    client.unregisterAll();
}

}  // namespace
