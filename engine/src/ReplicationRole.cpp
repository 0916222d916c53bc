/*
 * Holds one shared pointer to the current role without owning it; a destroyed role clears it if
 * still current.
 */
#include "ReplicationRole.h"

namespace {
ReplicationRole* currentRole = nullptr;
}  // namespace

ReplicationRole::~ReplicationRole() {
    if (currentRole == this) {
        currentRole = nullptr;
    }
}

ReplicationRole* ReplicationRole::current() { return currentRole; }

void ReplicationRole::setCurrent(ReplicationRole* role) { currentRole = role; }
