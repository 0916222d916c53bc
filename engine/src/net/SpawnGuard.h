#pragma once

// For code that creates objects inside a remote call: on a server (or without a role) objects
// registered within the scope are announced to the peers, although the call runs on the clients too.
class SpawnGuard {
public:
    SpawnGuard();
    // Restores the saved flag into the role current at that moment, when there is one.
    ~SpawnGuard();
    SpawnGuard(const SpawnGuard&) = delete;
    SpawnGuard& operator=(const SpawnGuard&) = delete;

private:
    bool bSavedRunsOnClient;
};
