/*
 * The current role lives in the static RyxNetwork::role, which a dying role clears only if it is
 * still named there.
 */
#include "net/ReplicationRole.h"

#include "net/RyxNetwork.h"

ReplicationRole::~ReplicationRole() {
    if (RyxNetwork::role == this) {
        RyxNetwork::role = nullptr;
    }
}

ReplicationRole* ReplicationRole::current() { return RyxNetwork::role; }

void ReplicationRole::setCurrent(ReplicationRole* role) { RyxNetwork::role = role; }
