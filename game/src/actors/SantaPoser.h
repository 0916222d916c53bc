#pragma once
#include "actors/SantaPart.h"
#include "util/V3.h"

#include <array>

// The motion values the posing reads; eased values enter with their current values.
struct SantaMotion {
    float walkPhase = 0.0f;
    float walkBlend = 0.0f;
    float leftArmLift = 0.0f;
    float rightArmLift = 0.0f;
    float eyeLook = 0.0f;
    float lean = 0.0f;
    float bodySpin = 0.0f;
    float impactFlag = 0.0f;
    int facing = 1;
    bool bCarryingLarge = false;
    bool bDead = false;
    // The cut-scene figure's gasp: fixed head tilt and the gasp face.
    bool bGasp = false;
};

// Where a part sprite goes: position and rotation in the figure's frame (the eyes: in the head's frame),
// and the frame of its image.
struct SantaSpritePose {
    V3 position;
    float rotationZ = 0.0f;
    int frame = 0;
};

struct SantaFigurePose {
    // From the physics point to the figure's origin.
    V3 offset;
    float rotationZ = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    std::array<SantaSpritePose, kSantaPartCount> parts;

    const SantaSpritePose& part(SantaPart which) const { return parts[santaPartIndex(which)]; }
};

// Turns Santa's motion values into the placement of the figure and of every part sprite.
class SantaPoser {
  public:
    static constexpr float kPhysPointOffsetY = 40.0f;
    static constexpr float kSquashStrength = 0.15f;
    static constexpr float kBobAmplitude = 0.02454369f;
    static constexpr float kHeadTilt = 0.19634954f;
    static constexpr float kGaspHeadAngle = -0.2617994f;
    static constexpr float kWalkingHeadX = 8.0f;
    static constexpr float kWalkingHeadY = 74.0f;
    static constexpr float kWalkingBodyAngle = -0.19634954f;
    static constexpr int kPositionEasing = 1;

    // figureHeight is the height of the figure's own skin, eyeFrames the frame count of "santaEyes" and
    // headAnchor the anchor offset of the head's skin, where the eyes sit.
    static SantaFigurePose pose(const SantaMotion& motion, float figureHeight, int eyeFrames, V3 headAnchor);

    // The x stretch of a hard landing: 1 at rest, the figure's y scale is its inverse.
    static float squash(float impactFlag);

  private:
    static void poseHead(const SantaMotion& motion, SantaFigurePose& out);
    static void poseLegs(const SantaMotion& motion, SantaFigurePose& out);
    static void poseArms(const SantaMotion& motion, SantaFigurePose& out);
};
