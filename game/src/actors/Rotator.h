#pragma once
#include "actors/Shuttle.h"
#include "world/ZynObject.h"

#include <cstdint>

// A level object (a platform or barrier with a hull) swinging about its position between angle1 and
// angle2 with the shuttle's motion on its rotation fraction; switches and Santa's touch start it and
// send it back from an end.
class Rotator : public ZynObject {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float DEFAULT_ANGLE1 = -0.7853982f;
    static constexpr float DEFAULT_ANGLE2 = 0.7853982f;
    static constexpr float DEFAULT_SPEED = 0.1f;
    static constexpr float NOT_APPLIED = -1.0f;
    static constexpr uint32_t ANGLE_ARROW_COLOUR = 0xffffffff;

    Rotator();

    // ZynObject's; outside edit mode the shuttle, then the rotation of the new fraction.
    void tick(double time, double dt) override;
    // ZynObject's; the pause before the first turn and the rotation of the saved fraction.
    void netPostReplicate() override;
    // ZynObject's; in edit mode a white arrow through the object along each end angle.
    void renderObject() override;
    // ZynObject's, then "angle1", "angle2", "rotatorAlpha", "rotatorSpeed", "rotatorDir",
    // "bSinusoidal", "bOnceOnly", "bActivated", "endpointDelay" and "bActivatedByTouch".
    void addPropertiesTo(PropertyContainer* list) override;
    // From a switch: starts the rotator, or sends it back from an end.
    void activate() override;
    // From Santa standing on it: as activate when bActivatedByTouch.
    void onHeroTouch() override;

    float angle1 = DEFAULT_ANGLE1;
    float angle2 = DEFAULT_ANGLE2;
    Shuttle shuttle{DEFAULT_SPEED};
    // The fraction last turned into a rotation.
    float appliedAlpha = NOT_APPLIED;
    bool bActivatedByTouch = false;

  private:
    void applyRotation();
    void drawAngleArrow(float angle);
};
