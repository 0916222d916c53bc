#pragma once
#include "object/InterpolatedValue.h"
#include "render/Renderable.h"
#include "world/PhysPoint.h"

#include <cstdint>

// Santa of the cut-scenes: the game's figure without physics, level or controls, seated in the sleigh.
// The same part sprites posed by the same rules as Santa's body, with no ground to lean on, no walking
// and no cargo, plus a gasp face. Its own skin ("santa:2") gives its size and is never drawn.
class SantaFigure : public Renderable {
  public:
    static constexpr float GASP_EYE_LOOK = 0.75f;

    SantaFigure();

    // The limb posing of Santa's body over the figure's own motion values; once per frame.
    void pose(double t, double dt);
    // The gasp face: head tilted back, eyes held where the look of 0.75 takes them.
    void startGasp();
    void endGasp();
    // The transform; the parts take the figure's world matrix, the eyes the head's.
    void update() override;
    // The parts back to front, without the figure's own skin.
    void render() override;

    PhysPoint physPoint;
    int32_t facing = 1;
    V3 physPointOffset;
    bool bCarryingLarge = false;
    Renderable body;
    Renderable head;
    Renderable eyes;
    Renderable leftArm;
    Renderable rightArm;
    Renderable firstLeg;
    Renderable secondLeg;
    InterpolatedValue leftArmLift;
    InterpolatedValue rightArmLift;
    InterpolatedValue eyeLook;
    float impactFlag = 0.0f;
    double nextLookTime = 0.0;
    InterpolatedValue lean;
    InterpolatedValue bodySpin;
    float walkPhase = 0.0f;
    float walkBlend = 0.0f;
    bool bWalking = false;
    bool bGasp = false;

  private:
    void setHeadFace(int face);
};
