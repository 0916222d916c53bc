#pragma once
#include "object/RyxBase.h"
#include "util/V3.h"

// One point of a hull, in the owner's local coordinates. Segments link to their two vertices, so a
// vertex's notifyLinks makes them recompute.
class HullVertex : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    // RyxBase's, then "vertex" (x, y, z).
    void addPropertiesTo(PropertyContainer* list) override;

    V3 vertex;
};
