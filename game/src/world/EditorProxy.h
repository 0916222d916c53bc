#pragma once
#include "object/ObjectLink.h"
#include "object/RyxBase.h"

class EditorObject;

// The draw-order companion of a level object. Proxies are the children of the level controller's
// proxyList: drawing walks that list first to last and picking last to first, so a proxy's place in
// the list is its owner's place in the draw order.
class EditorProxy : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    ~EditorProxy() override;

    // The owner's renderObject unless hidden; an ownerless proxy draws nothing.
    void render() override;
    // The owner's pick with the same counter; an ownerless proxy picks nothing.
    RyxBase* pick(int& n) override;
    // RyxBase's, then "pOwner".
    void addPropertiesTo(PropertyContainer* list) override;

    // Replicated: pOwner = owner on every side.
    void setOwner(EditorObject* owner);
    void local_setOwner(EditorObject* owner);

    EditorObject* getOwner() const;

    // The object the proxy draws (a weak link).
    ObjectLink pOwner{this};
    // Set while a carrier holds the owner: the owner is not drawn.
    bool bHidden = false;
};
