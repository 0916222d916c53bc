#pragma once

class ReplicationRole;

// Makes a role current (THEROLE) for the scope's duration and names the given role afterwards, also
// when the scope is left by an error that a test or tool catches.
class RoleScope {
public:
    RoleScope(ReplicationRole* role, ReplicationRole* afterwards);
    ~RoleScope();
    RoleScope(const RoleScope&) = delete;
    RoleScope& operator=(const RoleScope&) = delete;

private:
    ReplicationRole* afterwards;
};
