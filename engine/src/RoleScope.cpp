/*
 * Makes a role current for one scope; the exit installs the given successor, not the previous
 * role.
 */
#include "RoleScope.h"

#include "ReplicationRole.h"

RoleScope::RoleScope(ReplicationRole* role, ReplicationRole* afterwards) : afterwards(afterwards) {
    ReplicationRole::setCurrent(role);
}

RoleScope::~RoleScope() { ReplicationRole::setCurrent(afterwards); }
