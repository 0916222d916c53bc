#pragma once
#include "actors/SantaPart.h"
#include "util/V3.h"

#include <array>
#include <cstdint>
#include <optional>

class InterpolatedValue;
class Renderable;

// A posable Santa seen through its owner's fields: the motion values, the figure sprite and its part
// sprites. Santa's body and the cut-scene figure pose themselves through it, so both move alike.
struct SantaRig {
    static constexpr float WALK_BLEND_RATE = 2.0f;
    static constexpr float STEPS_PER_SECOND = 4.0f;
    static constexpr float IMPACT_DECAY_RATE = 4.0f;
    static constexpr double LOOK_DELAY_MIN = 0.25;
    static constexpr double LOOK_DELAY_RANGE = 2.75;

    Renderable& figure;
    // In the order of SantaPart.
    std::array<Renderable*, kSantaPartCount> parts;
    V3 physPoint;
    InterpolatedValue& leftArmLift;
    InterpolatedValue& rightArmLift;
    InterpolatedValue& eyeLook;
    float& impactFlag;
    double& nextLookTime;
    InterpolatedValue& lean;
    InterpolatedValue& bodySpin;
    int32_t facing;
    float& walkPhase;
    float& walkBlend;
    bool bWalking;
    bool bCarryingLarge;
    bool bDead;
    bool bGasp;

    // Advances the motion values by dt and places the figure and every part. Without a lean target the
    // lean keeps easing toward the one it has.
    void pose(double time, double dt, std::optional<float> leanTarget);

  private:
    void advanceWalk(double dt);
    // Random eye movements while the face is neither dead nor gasping; the first call only schedules.
    void scheduleEyes(double time);
    Renderable& part(SantaPart which) const { return *parts[santaPartIndex(which)]; }
};
