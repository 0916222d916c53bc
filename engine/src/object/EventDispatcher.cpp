/*
 * Polls input once per processEvents call and turns it into events, nearly all for the focused
 * object. The order matters: hover is picked first, a focus that can no longer be used is dropped,
 * and a press may then move the focus before taps, moves, drags and keys are sent. With no focus,
 * those events go to the dispatcher itself.
 */
#include "object/EventDispatcher.h"

#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "input/TouchContact.h"
#include "net/ReplicationRole.h"
#include "object/Event.h"

namespace {
constexpr int KEY_TAB = 15;
} // namespace

EventDispatcher::~EventDispatcher() {
    roleLink.link(nullptr);
    focusLink.link(nullptr);
    hoverLink.link(nullptr);
}

void EventDispatcher::processEvents(RyxBase* root) {
    // Without a linked role the current one stays in force during dispatch, yet it is cleared at
    // the end either way.
    if (roleLink.target) {
        ReplicationRole::setCurrent(dynamic_cast<ReplicationRole*>(roleLink.target));
    }
    pickHovered(root);
    dropUnreachableFocus();
    dispatchPointerEvents();
    dispatchKeyEvent();
    ReplicationRole::setCurrent(nullptr);
}

// Holding Tab reaches the object below the topmost one.
void EventDispatcher::pickHovered(RyxBase* root) {
    int n = ryx->pRyxInput->isKeyDown(KEY_TAB) ? 1 : 0;
    hoverLink.link(root ? root->pick(n) : nullptr);
}

void EventDispatcher::dropUnreachableFocus() {
    // Skipping is tested on the focus alone, disabling on its ancestors as well.
    if (RyxBase* focus = getFocus(); focus && (focus->bSkip || isDisabledInTree(focus))) {
        setFocus(nullptr);
    }
}

void EventDispatcher::dispatchPointerEvents() {
    RyxInput& input = *ryx->pRyxInput;
    const TouchContact* first = input.getContact(0);
    if (first && first->bPressed) {
        pressPosition = input.pointer;
        RyxBase* hovered = hoverLink.target;
        // A press on empty space clears the focus, since null isn't disabled; a press on a
        // disabled object leaves the focus where it was.
        if (hovered != getFocus() && !isDisabledInTree(hovered)) {
            setFocus(hovered);
        }
    }
    // Press and release may fall in one call: the distance is then 0 and a tap follows. A distance
    // of 1.5 still counts, 2 doesn't.
    if (first && first->bReleased && pressPosition.distance(input.pointer) < TAP_DISTANCE) {
        dispatchEvent(Event::TAP, this, getFocus());
    }
    const V3& moved = input.pointerDelta;
    if (moved.x != 0.0f || moved.y != 0.0f || moved.z != 0.0f) {
        dispatchEvent(Event::POINTER_MOVED, this, getFocus());
        if (first && first->bDown) {
            dispatchEvent(Event::DRAG, this, getFocus());
        }
    }
}

void EventDispatcher::dispatchKeyEvent() {
    RyxInput& input = *ryx->pRyxInput;
    if (input.getKeyPressed() != 0 || input.typedCharacter != 0) {
        dispatchEvent(Event::KEY, this, getFocus());
    }
}

void EventDispatcher::setFocus(RyxBase* object) {
    RyxBase* oldFocus = getFocus();
    if (object == oldFocus) {
        return;
    }
    // Delivered before focusLink changes, so getFocus still returns the old object in the handler,
    // and pOther names its successor.
    if (oldFocus) {
        Event event;
        event.type = Event::FOCUS_LOST;
        event.pSender = this;
        event.pTarget = oldFocus;
        event.pDispatcher = this;
        event.pOther = object;
        oldFocus->deliverEvent(event);
    }
    focusLink.link(object);
    if (object) {
        dispatchEvent(Event::FOCUS_GAINED, this, object);
    }
}

bool EventDispatcher::dispatchEvent(int type, RyxBase* sender, RyxBase* target) {
    Event event;
    event.type = type;
    event.pSender = sender;
    event.pTarget = target ? target : sender;
    event.pDispatcher = this;
    return event.pTarget->deliverEvent(event);
}

bool EventDispatcher::isDisabledInTree(const RyxBase* object) {
    for (const BasicLink* node = object; node; node = node->parent) {
        // The cast is unchecked, so every ancestor has to be a RyxBase.
        if (static_cast<const RyxBase*>(node)->bDisabled) {
            return true;
        }
    }
    return false;
}
