/*
 * The destructor installs the role given at construction, not the one that was current before.
 */
#include "net/RoleScope.h"

#include "net/ReplicationRole.h"

RoleScope::RoleScope(ReplicationRole* role, ReplicationRole* afterwards) : afterwards(afterwards) {
    ReplicationRole::setCurrent(role);
}

RoleScope::~RoleScope() { ReplicationRole::setCurrent(afterwards); }
