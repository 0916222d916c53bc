#pragma once
#include "object/ObjectLink.h"
#include "object/RyxBase.h"
#include "util/V3.h"

// Turns the polled pointer and keys into events for the object that has the focus, once per ticking
// frame; keeps the focus, the object under the pointer and the network role events run under.
class EventDispatcher : public RyxBase {
  public:
    // The largest distance between press and release of a tap, in screen units.
    static constexpr float TAP_DISTANCE = 2.0f;

    EventDispatcher() = default;
    ~EventDispatcher() override;

    // Picks the object under the pointer in the tree below root, moves the focus on a press and sends
    // the focus its taps, pointer moves, drags and keys.
    void processEvents(RyxBase* root);
    // Null clears the focus.
    void setFocus(RyxBase* object);
    RyxBase* getFocus() const { return focusLink.target; }
    // Routes an event of this type from the sender to the target (the sender itself when null); true
    // when some object consumed it.
    bool dispatchEvent(int type, RyxBase* sender, RyxBase* target);

    ObjectLink roleLink;
    V3 pressPosition;
    ObjectLink focusLink;
    ObjectLink hoverLink;

  private:
    void pickHovered(RyxBase* root);
    void dropUnreachableFocus();
    void dispatchPointerEvents();
    void dispatchKeyEvent();
    // The object or one of its ancestors is disabled.
    static bool isDisabledInTree(const RyxBase* object);
};
