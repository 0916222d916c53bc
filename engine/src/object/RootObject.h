#pragma once
#include "object/RyxBase.h"

#include <cstdint>

class Node;

// The object with UID 1 at the top of a role's replicated tree, through which registered objects are
// deleted on every side. The game's root class derives from it.
class RootObject : public RyxBase {
    RYX_DECLARE_CLASS()

public:
    // Called by a server that starts without a level, right after it registered this object.
    virtual void start();
    virtual void onNodeConnect(Node* peer);
    virtual void onNodeDisconnect(Node* peer);

    // The RyxBase properties, then the current role's UID counter, so a full copy of the root carries it.
    void addPropertiesTo(PropertyContainer* list) override;
    // The counter it binds belongs to the role, not to the object: no shared layout.
    int propertyLayoutKey() const override { return -1; }

    // Unregisters and deletes a registered object on every side; the object must be registered.
    void netDelete(RyxBase* object);
    void local_netDelete(RyxBase* object);
    // Seeds the current role's MT19937 state; only ever received.
    void local_seedRandom(uint32_t seed);
};
