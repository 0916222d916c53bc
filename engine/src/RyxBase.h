#pragma once
#include "BasicLink.h"
#include "ObjectLinkList.h"
#include "ObjectList.h"
#include "StateBase.h"

#include <cstdint>

struct Event;

// The base of every engine and game object: a tree node that ticks, renders and picks its children,
// a state machine, a network identity and the routing of events along the parent chain.
class RyxBase : public BasicLink, public StateBase {
    RYX_DECLARE_CLASS()

public:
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
    virtual void netPostReplicate() {}
    virtual void netPostReplicateGlobal() {}
    virtual void deleteChildren();
    virtual RyxBase* addChild(RyxBase* child);
    virtual void removeChild(RyxBase* child);

    // Preview by the parent chain, then the object's own handler, then the post phase upwards.
    void deliverEvent(Event& event);
    // Tells the holder of every weak link to this object that it changed.
    void notifyLinks();

    RyxBase* parentObject() const { return static_cast<RyxBase*>(parent); }

    bool bVisible = true;
    bool bSkipVisibility = false;
    bool bDisabled = false;
    bool bTransient = false;
    int32_t objectUID = -1;
    RyxBase* pEventDelegate = nullptr;
    ObjectLinkList linkList;
    ObjectList globalNode;
};
