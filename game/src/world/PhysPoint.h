#pragma once
#include "object/RyxBase.h"
#include "util/V3.h"

// A replicated point with its position before the last step; saved only as part of its owner.
class PhysPoint : public RyxBase {
    RYX_DECLARE_CLASS()

  public:
    // "position" and "oldPosition" only: none of RyxBase's.
    void addPropertiesTo(PropertyContainer* list) override;

    // Puts the point at x, y, z without motion.
    void resetPosition(float x, float y, float z);

    V3 position;
    V3 oldPosition;
};
