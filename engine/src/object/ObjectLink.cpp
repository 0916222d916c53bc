/*
 * Ties a weak reference to its target by making the link a child in the target's linkList.
 */
#include "object/ObjectLink.h"

#include "core/Ryx.h"
#include "object/Event.h"
#include "object/RyxBase.h"

uint32_t ObjectLink::retargetCount = 0;

ObjectLink::~ObjectLink() { link(nullptr); }

void ObjectLink::link(RyxBase* newTarget) {
    ++retargetCount;
    RyxBase* oldTarget = target;
    if (oldTarget) {
        oldTarget->linkList.removeChild(this);
    }
    target = newTarget;
    if (newTarget) {
        newTarget->linkList.addChild(this);
        return;
    }
    // Only a cut is reported, not a switch to another target; the handler already sees target as
    // null.
    if (oldTarget && holder) {
        Event event;
        event.type = Event::LINK_CUT;
        event.pTarget = holder;
        event.pDispatcher = ryx ? ryx->pEventDispatcher.get() : nullptr;
        event.pLink = this;
        holder->deliverEvent(event);
    }
}
