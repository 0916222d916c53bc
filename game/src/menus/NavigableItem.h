#pragma once
#include "render/Renderable.h"

// A widget that key navigation can move the pointer onto: it offers anchor points in pointer
// coordinates (800 by 480 units from the view's bottom-left corner, y up).
class NavigableItem : public Renderable {
  public:
    // What an index past the last anchor gives.
    static const V3 NO_ANCHOR;

    // The anchor of the index, or NO_ANCHOR after the last one.
    virtual void getNavigationAnchor(V3& out, int index) = 0;
    // Another screen took the pointer: the item shows no hover until its own screen ticks again.
    virtual void dropHover() {}
    // Whether activating the item can do anything.
    virtual bool isEnabled() const { return true; }

  protected:
    // A point of the item's context's camera space in pointer coordinates.
    V3 toPointerCoordinates(const V3& point);
};
