#pragma once
#include "actors/PathFollower.h"

#include <cstdint>

// A platform moving along a path, which Santa can stand on (its hull) and ride, since he keeps his
// footing in the platform's own frame. A switch, or Santa stepping on it when bActivatedByTouch is set,
// starts it and later sends it back from an end. It can turn with the path (orientationEnum).
class PathPlatform : public PathFollower {
    RYX_DECLARE_CLASS()

  public:
    enum Orientation {
        ORIENTATION_KEEP = 0,
        ORIENTATION_PATH = 1,
        ORIENTATION_CLAMPED = 2,
        ORIENTATION_BANKED = 3,
        ORIENTATION_COUNT = 4
    };
    static constexpr float MAX_TILT = 0.68722343f;

    PathPlatform();

    // PathFollower's; placed on the path and turned by its orientation.
    void tick(double time, double dt) override;
    // PathFollower's, then "bActivatedByTouch", "orientationEnum" and "maxBankAngle".
    void addPropertiesTo(PropertyContainer* list) override;
    // From a switch: starts the platform, or sends it back from an end.
    void activate() override;
    // From Santa standing on it: as activate when bActivatedByTouch.
    void onHeroTouch() override;

    // The rotation about z of an orientation at a path angle; ORIENTATION_KEEP and unknown values keep
    // the current one.
    float orientedAngle(float angle) const;

    bool bActivatedByTouch = false;
    int32_t orientationEnum = ORIENTATION_KEEP;
    float maxBankAngle = MAX_TILT;
};
