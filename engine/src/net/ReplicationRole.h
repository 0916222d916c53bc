#pragma once
#include <cstdint>

class NetRole;
class RyxBase;
class RPC;

// What packets, remote calls and objects need of the current network role: the registry of
// replicated objects by UID, the outgoing remote calls and the two flags of a call executing locally.
// The network role implements it; the role that is current is the one that THEROLE names.
class ReplicationRole {
  public:
    ReplicationRole() = default;
    ReplicationRole(const ReplicationRole&) = delete;
    ReplicationRole& operator=(const ReplicationRole&) = delete;
    // A role that ends while it is current leaves no role current.
    virtual ~ReplicationRole();

    static ReplicationRole* current();
    static void setCurrent(ReplicationRole* role);

    virtual bool isServer() const = 0;
    // This role as the network role it is, or null: a virtual call where a cast would walk the type tree
    // (objects ask for it every tick).
    virtual NetRole* asNetRole() { return nullptr; }
    // The registered object with the UID, or null.
    virtual RyxBase* lookupObject(int32_t uid) const = 0;
    // The registered object with the UID; a missing one is a fatal error.
    virtual RyxBase* findObject(int32_t uid) = 0;
    // Gives the object the UID (the next one of the counter when uid <= 0) and enters it in the registry.
    virtual void registerObject(RyxBase* object, int32_t uid) = 0;
    // Writes the call into the commands that go to the peers.
    virtual void sendRPC(RPC& call) = 0;
    // Unregisters and deletes a registered object on every side (the root object's netDelete).
    virtual void netDelete(RyxBase* object) = 0;

    // A checked level file is being read: embedded objects take children too, under acceptsLevelAdoption.
    virtual bool isReadingLevel() const { return false; }
    // During a level read: whether the adopter may take the child without the child coming to own the
    // adopter, through parents and the holders of embedded objects.
    virtual bool acceptsLevelAdoption(RyxBase* /*adopter*/, RyxBase* /*child*/) { return false; }

    // While a call executes locally: whether that call also runs on the server and on the client side.
    bool bRPCRunsOnServer = false;
    bool bRPCRunsOnClient = false;
};
