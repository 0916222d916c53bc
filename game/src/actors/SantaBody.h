#pragma once
#include "actors/SantaPart.h"
#include "object/InterpolatedValue.h"
#include "render/Renderable.h"
#include "world/PhysObject.h"

#include <array>
#include <cstdint>

class Cargo;
class Pocket;

// Santa's visible figure: part sprites (body, head, eyes, arms, legs) posed every tick from a few motion
// values: a walk cycle, a lean into the slope, a squash after hard landings, arm lifts for carried
// cargo, a spin when dying, random eye movements and a blink after respawn. Its own skin ("santa:2")
// gives the bounds and collision shape and is never drawn. It draws the carried cargo between its
// parts. The three pockets live under a holder node made by Santa.
class SantaBody : public PhysObject {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float COLLISION_SENSITIVITY = 0.6f;
    static constexpr float ARM_LIFT_SPEED = 4.0f;
    static constexpr float EYE_LOOK_SPEED = 4.0f;
    static constexpr float LEAN_SPEED = 4.0f;
    static constexpr float BODY_SPIN_SPEED = 2.0f;
    static constexpr int EASE_LINEAR = 1;
    static constexpr int EASE_OUT = 3;
    static constexpr double BLINKS_PER_SECOND = 10.0;
    static constexpr int POCKET_COUNT = 3;

    // Physics point 40 units below the figure, collision sensitivity 0.6, the parts at rest.
    SantaBody();
    ~SantaBody() override;

    // The skin of a part's image frame, "<image>:<frame>".
    static Skin* partSkin(const char* image, int frame);

    // The figure and its parts from the motion values; advances the eased values.
    void pose(double time, double dt);
    // ZynObject's; the parts take the figure's world matrix, the eyes the head's.
    void update() override;
    // Nothing in a blink's dark half; else the parts back to front with the carried cargo between them.
    void renderObject() override;
    // After an edit the physics point follows the drawn position.
    void editorChanged() override;

    void showDeadFace();
    void showLivingFace();

    Renderable& part(SantaPart which);
    Pocket* getPocket(int index) const;
    // The cargo of the pocket while it is carried (its draw-order place off), else null.
    Cargo* carriedCargo(int pocketIndex) const;

    bool bCarryingLarge = false;
    RyxBase pocketHolder;
    std::array<Pocket*, POCKET_COUNT> pockets{};
    Renderable body;
    Renderable head;
    Renderable eyes;
    InterpolatedValue leftArmLift{EASE_OUT, ARM_LIFT_SPEED, false};
    Renderable leftArm;
    InterpolatedValue rightArmLift{EASE_OUT, ARM_LIFT_SPEED, false};
    Renderable rightArm;
    Renderable firstLeg;
    Renderable secondLeg;
    InterpolatedValue eyeLook{EASE_OUT, EYE_LOOK_SPEED, false};
    float impactFlag = 0.0f;
    double blinkTime = 0.0;
    double nextLookTime = 0.0;
    InterpolatedValue lean{EASE_LINEAR, LEAN_SPEED, true};
    InterpolatedValue bodySpin{EASE_OUT, BODY_SPIN_SPEED, false};
    int32_t facing = 1;
    float walkPhase = 0.0f;
    float walkBlend = 0.0f;
    bool bWalking = false;
    bool bDead = false;

  protected:
    // Makes the three pockets under the holder node, once.
    void createPockets();

  private:
    void setPartSkins();
    float leanTarget();
    void drawStep(int step);
};
