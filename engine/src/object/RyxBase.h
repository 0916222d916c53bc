#pragma once
#include "object/BasicLink.h"
#include "object/ObjectLinkList.h"
#include "object/ObjectList.h"
#include "object/StateBase.h"

#include <cstdint>
#include <memory>

struct Event;
class Context;
class Packet;
class PropertyContainer;

// The base of every engine and game object: a tree node that ticks, renders and picks its children,
// a state machine, a network identity and the routing of events along the parent chain.
class RyxBase : public BasicLink, public StateBase {
    RYX_DECLARE_CLASS()

public:
    // Ends each object's properties in a persistent packet.
    static constexpr uint32_t OBJECT_MARKER = 0xfefdfcfb;
    // Levels of objects, counted from the top of the tree, that a peer's messages may build.
    static constexpr int MAX_PEER_TREE_DEPTH = 256;

    RyxBase();
    ~RyxBase() override;

    void destroy() override;
    virtual void tick(double time, double dt);
    virtual void render();
    // The n-th object under the pointer, front-most first; n counts down across the whole search.
    virtual RyxBase* pick(int& n);
    virtual bool isMouseInside() { return false; }
    virtual bool previewEvent(Event& event);
    virtual bool postEvent(Event& event);
    virtual bool handlePreviewEvent(Event& event);
    virtual bool handleEvent(Event& event);
    virtual bool handlePostEvent(Event& event);
    virtual void onRYXmodeChange(int /*oldMode*/, int /*newMode*/) {}
    virtual void onInputModeChange() {}
    virtual void onPurge() {}
    virtual void onPresentationRestored() {}
    // The properties, the marker in persistent packets, and the child list.
    virtual void netSerialize(Packet& packet);
    // The child list only, registered children only.
    virtual void netSerializeCompact(Packet& packet);
    virtual void netPostReplicate() {}
    virtual void netPostReplicateGlobal() {}
    virtual void deleteChildren();
    virtual RyxBase* addChild(RyxBase* child);
    virtual void removeChild(RyxBase* child);

    // objectUID (not serialised, read-only), then the container "StateBase" with the state machine's
    // fields.
    void addPropertiesTo(PropertyContainer* list) override;
    // The class name and " (%08lx)" of the address, filled by addPropertiesTo; the caller owns it.
    std::unique_ptr<PropertyContainer> buildPropertyList();
    // Objects of one class with equal keys have property lists of one shape and share one serialisation
    // layout; a negative key serialises through the object's own list each time.
    virtual int propertyLayoutKey() const { return 0; }
    // Whether a child read from a packet may join this object: not the object itself, not one of its
    // ancestors, and not in another child list (no cycles, no stolen children).
    bool canAdopt(const RyxBase* child) const;
    // Whether adopting the child keeps the tree within the depth a peer may build, so that the
    // recursive walks of the tree (tick, render, destruction) stay shallow.
    bool staysWithinPeerDepth(const RyxBase* child) const;

    // Replicated forms of the tree and state operations (remote calls of every role).
    void rpcDeleteChildren();
    void rpcAddChild(RyxBase* child);
    void rpcRemoveChild(RyxBase* child);
    void rpcNetPostReplicate();
    void rpcNetPostReplicateGlobal();
    void rpcSetState(int32_t newState);
    void rpcSetStateDelayed(int32_t newState, double delay);
    void local_rpcSetState(int32_t newState);
    void local_rpcSetStateDelayed(int32_t newState, double delay);

    // Preview by the parent chain, then the object's own handler, then the post phase upwards; true
    // when one of them consumed the event.
    bool deliverEvent(Event& event);
    // Tells the holder of every weak link to this object that it changed.
    void notifyLinks();
    // The object itself or its nearest ancestor that is a Context; none is fatal.
    Context* findContext();
    // The nearest Context among this object and its ancestors, or null when there is none. The answer
    // is kept until the object is linked or unlinked or an object with children moves anywhere.
    Context* findContextOrNull();

    RyxBase* parentObject() const { return static_cast<RyxBase*>(parent); }
    // Registered with a network role.
    bool isValidUID() const { return objectUID > 0; }

    bool bVisible = true;
    bool bSkipVisibility = false;
    bool bDisabled = false;
    bool bTransient = false;
    int32_t objectUID = -1;
    RyxBase* pEventDelegate = nullptr;
    ObjectLinkList linkList;
    ObjectList globalNode;

private:
    Context* searchContext();
    void serializeChildList(Packet& packet, bool bRegisteredOnly);
    void writeChildList(Packet& packet, bool bRegisteredOnly);
    void readChildList(Packet& packet);

    // The last answer of findContextOrNull and the stamps it holds for.
    Context* contextMemo = nullptr;
    uint32_t contextMemoLinkStamp = 0;
    uint32_t contextMemoSubtreeMoves = 0;
    bool bContextMemo = false;
};
