#pragma once
#include "actors/PathFollower.h"

#include <array>

class Texture;

// A hedgehog walking its path on four animated legs, rocking as it goes, blinking at random and
// squeaking when Santa is near. Running into a vulnerable Santa kills him; a loose present in its way
// is ruined. The near legs (A, B) are drawn at full size, the far ones (C, D) smaller and darker;
// leg A is in front of the body, the others behind it.
class Hedgehog : public PathFollower {
    RYX_DECLARE_CLASS()

  public:
    enum Leg { LEG_A = 0, LEG_B = 1, LEG_C = 2, LEG_D = 3, LEG_COUNT = 4 };
    static constexpr float COLLISION_SENSITIVITY = 0.55f;
    static constexpr float SQUEAK_RADIUS = 250.0f;
    static constexpr int BODY_FRAME = 0;
    static constexpr int BLINK_FRAME = 1;
    static constexpr int LEG_FRAME = 2;
    static constexpr float FAR_LEG_SCALE = 0.8f;
    static constexpr uint32_t FAR_LEG_TINT = 0xffc0c0c0;
    // Units walked per step cycle.
    static constexpr float STEP_LENGTH = 30.0f;
    static constexpr float ROCK_ANGLE = 0.049087387f;
    static constexpr double BLINK_TIME = 0.1;
    static constexpr double BLINK_INTERVAL_SPREAD = 1.9;
    // The body sits this far above the path, across the path's direction.
    static constexpr float BODY_HEIGHT = 32.0f;

    // Body and legs from "hedgy"; the ambient sound "hedgehogSqueak" heard within SQUEAK_RADIUS.
    Hedgehog();

    // PathFollower's; outside edit mode: Santa's and the presents' contact, then the walk (on the spot
    // without a path).
    void tick(double time, double dt) override;
    // ZynObject's; the legs follow the new world matrix when they are next drawn.
    void update() override;
    // The legs brought up to date (placeLegs), then legs D, C and B, the body (PathFollower's), then leg A.
    void renderObject() override;

    // The legs' places and angles (in the hedgehog's frame) at the walk phase.
    void poseLegs();
    // Each leg takes the hedgehog's world matrix as its parent, when it or the pose has changed since.
    void placeLegs();

    Texture* image;
    std::array<Renderable, LEG_COUNT> legs;
    double nextBlinkTime = 0.0;
    float walkPhase = 0.0f;
    // The world matrix changed since the legs last took it: only drawn legs need it, so most hedgehogs,
    // off the view, never work out their legs' matrices.
    bool bLegsStale = true;

  private:
    void touchHeroAndPresents();
    void walk(double time, double dt);
    void blink(double time);
};
