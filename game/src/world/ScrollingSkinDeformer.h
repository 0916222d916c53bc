#pragma once
#include "world/SkinDeformer.h"

// A skinned path whose texture scrolls along the strip at scrollSpeed texture units per second,
// while the level runs and the object is in view.
class ScrollingSkinDeformer : public SkinDeformer {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float DEFAULT_SCROLL_SPEED = 0.1f;

    // ZynObject's, then the scroll.
    void tick(double time, double dt) override;
    // SkinDeformer's, then "scrollSpeed".
    void addPropertiesTo(PropertyContainer* list) override;

    float scrollSpeed = DEFAULT_SCROLL_SPEED;
};
