/*
 * Decides where a replicated call runs and carries it there. A stub's invoke first asks
 * executeRemotely whether to send the call, then executeLocally runs it if this side is included.
 * Both consult the current role's call flags, so a role must exist.
 */
#include "object/RPC.h"

#include "core/ErrorManager.h"
#include "net/Packet.h"
#include "net/ReplicationRole.h"

namespace {

RPC* createRPC() { return new RPC; }

ReplicationRole* currentRole() {
    ReplicationRole* THEROLE = ReplicationRole::current();
    RYX_ASSERT(THEROLE != NULL);
    return THEROLE;
}

}  // namespace

RpcClass RPC::classRecord(u"RPC", &RPC::classRecord, createRPC);

RPC::RPC(RyxBase* target, bool bRunOnServer, bool bRunOnClient, bool bClientMayCall)
    : bRunOnServer(bRunOnServer), bRunOnClient(bRunOnClient), bClientMayCall(bClientMayCall),
      pTarget(target) {}

void RPC::netSerialize(Packet& packet) {
    packet.doPointer2(pTarget);
    if (packet.bWriting || packet.isCorrupt()) {
        return;
    }
    // The null test must come first, since the class test dereferences the target.
    if (!RYX_PACKET_CHECK(packet, pTarget != NULL) ||
        !RYX_PACKET_CHECK(packet, pTarget->getClass()->isKindOf(targetClass))) {
        pTarget = nullptr;
    }
}

void RPC::addArgumentsTo(PropertyContainer*) {}

void RPC::execute() {}

bool RPC::executeRemotely() {
    ReplicationRole* role = currentRole();
    const bool bServer = role->isServer();
    if (!bClientMayCall && !bServer && bRunOnServer && !role->bRPCRunsOnServer) {
        RYX_ERROR(u"Can't call '%s::%s' client-side.", pTarget ? pTarget->getClass()->name : u"NULL",
                  getClass()->name);
    }
    // While a call that also runs on the client is executing, the flag is set and nested calls are
    // not sent: the client makes them itself when it runs the outer call.
    if (bServer && bRunOnClient && !role->bRPCRunsOnClient) {
        return true;
    }
    return bClientMayCall && !bServer && bRunOnServer && !role->bRPCRunsOnServer;
}

void RPC::executeLocally() {
    ReplicationRole* role = currentRole();
    if (role->isServer() ? !bRunOnServer : !bRunOnClient) {
        return;
    }
    // Saved and restored around execute, so a nested call leaves the outer call's flags as they
    // were.
    bSavedRunsOnServer = role->bRPCRunsOnServer;
    bSavedRunsOnClient = role->bRPCRunsOnClient;
    role->bRPCRunsOnServer = bRunOnServer;
    role->bRPCRunsOnClient = bRunOnClient;
    execute();
    role->bRPCRunsOnServer = bSavedRunsOnServer;
    role->bRPCRunsOnClient = bSavedRunsOnClient;
}

void RPC::invoke() {
    // Sending comes before running, because execute may delete objects the call refers to.
    if (executeRemotely()) {
        currentRole()->sendRPC(*this);
    }
    executeLocally();
}
