/*
 * Clears bRPCRunsOnClient on a server role for the guard's lifetime; the constructor leaves a
 * client role's flag alone.
 */
#include "net/SpawnGuard.h"

#include "net/ReplicationRole.h"

SpawnGuard::SpawnGuard() {
    ReplicationRole* role = ReplicationRole::current();
    bSavedRunsOnClient = role ? role->bRPCRunsOnClient : false;
    const bool bClient = role && !role->isServer();
    if (role && !bClient) {
        role->bRPCRunsOnClient = false;
    }
}

SpawnGuard::~SpawnGuard() {
    if (ReplicationRole* role = ReplicationRole::current()) {
        role->bRPCRunsOnClient = bSavedRunsOnClient;
    }
}
