/*
 * Gives engine objects a tree in which parents own their children, and passes ticks, drawing,
 * picking and events through it. An event is previewed from the root down to the target's parent,
 * handled by the target, then posted from the parent upwards until someone takes it. Handlers fall
 * back to the delegate when one is set. The walks cast each child to this class, so other links
 * must not be added as children.
 */
#include "RyxBase.h"

#include "ChildIterator.h"
#include "Event.h"
#include "ObjectLink.h"
#include "Ryx.h"

namespace {
BasicLink* createRyxBase() { return new RyxBase; }
}  // namespace

RuntimeClass RyxBase::classRecord(u"RyxBase", &BasicLink::classRecord, createRyxBase);

RyxBase::RyxBase() : globalNode(this) {
    // Objects built before the engine exists are not registered and so never show in its leak
    // report.
    if (ryx) {
        ryx->allObjects.addChild(&globalNode);
    }
}

RyxBase::~RyxBase() {
    // Each destroy must unlink the child, or this loop would not end.
    while (BasicLink* child = lastChild) {
        child->destroy();
    }
    if (globalNode.parent) {
        globalNode.parent->removeChild(&globalNode);
    }
}

void RyxBase::destroy() { delete this; }

// The object's own state moves first, so children see their parent's values for this tick.
void RyxBase::tick(double time, double dt) {
    tickState(time, dt);
    for (ChildIterator it(this, ChildIterator::DESTROY_PENDING); !it.bDone; it.next()) {
        static_cast<RyxBase*>(it.current)->tick(time, dt);
    }
}

void RyxBase::render() {
    for (ChildIterator it(this, ChildIterator::DESTROY_PENDING); !it.bDone; it.next()) {
        static_cast<RyxBase*>(it.current)->render();
    }
}

// Counts n down at each hit, last child first and children before their parent: 0 gives the
// topmost object, 1 the one beneath it. The caller's variable is changed.
RyxBase* RyxBase::pick(int& n) {
    if (bDisabled) {
        return nullptr;
    }
    RyxBase* found = nullptr;
    for (ChildIterator it(this, ChildIterator::BACKWARDS); !it.bDone; it.next()) {
        found = static_cast<RyxBase*>(it.current)->pick(n);
        if (found && --n < 0) {
            return found;
        }
    }
    if (isMouseInside() && --n < 0) {
        return this;
    }
    return found;
}

bool RyxBase::previewEvent(Event& event) {
    if (bDisabled) {
        // True stops the event, so a disabled ancestor shuts off its whole subtree.
        return true;
    }
    if (parent && parentObject()->previewEvent(event)) {
        return true;
    }
    return handlePreviewEvent(event);
}

bool RyxBase::postEvent(Event& event) {
    if (bDisabled) {
        // Posting ends here without reaching the parents.
        return false;
    }
    if (handlePostEvent(event)) {
        return true;
    }
    return parent ? parentObject()->postEvent(event) : false;
}

bool RyxBase::handlePreviewEvent(Event& event) {
    return pEventDelegate ? pEventDelegate->handlePreviewEvent(event) : false;
}

bool RyxBase::handleEvent(Event& event) { return pEventDelegate ? pEventDelegate->handleEvent(event) : false; }

bool RyxBase::handlePostEvent(Event& event) {
    return pEventDelegate ? pEventDelegate->handlePostEvent(event) : false;
}

void RyxBase::deleteChildren() {
    while (BasicLink* child = lastChild) {
        child->destroy();
    }
}

RyxBase* RyxBase::addChild(RyxBase* child) {
    BasicLink::addChild(child);
    return child;
}

void RyxBase::removeChild(RyxBase* child) { BasicLink::removeChild(child); }

void RyxBase::deliverEvent(Event& event) {
    if (parent && parentObject()->previewEvent(event)) {
        return;
    }
    // A disabled target is passed over, yet its parents still get the posted event.
    if (!bDisabled && handleEvent(event)) {
        return;
    }
    if (parent) {
        parentObject()->postEvent(event);
    }
}

void RyxBase::notifyLinks() {
    for (ChildIterator it(&linkList, 0); !it.bDone; it.next()) {
        auto* link = static_cast<ObjectLink*>(it.current);
        // A new event for each link keeps one holder's changes from reaching the next.
        Event event;
        event.type = Event::LINKED_OBJECT_CHANGED;
        event.pSender = this;
        event.pTarget = link->holder;
        event.pDispatcher = ryx ? ryx->pEventDispatcher : nullptr;
        event.pLink = link;
        link->holder->deliverEvent(event);
    }
}
