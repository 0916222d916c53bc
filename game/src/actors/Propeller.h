#pragma once
#include "object/InterpolatedValue.h"
#include "render/Renderable.h"

// The sleigh's propeller: its mount ("sleigh:2") and a blade drawn from the frames of "propeller"
// (slow) or "propellerFast", turning by a phase that advances per tick with the spin speed; at high
// detail it puffs smoke once it runs. Owned by the sleigh, not a level object of its own.
class Propeller : public Renderable {
  public:
    static constexpr float SPIN_UP_SPEED = 0.25f;
    static constexpr float FAST_SPIN = 0.5f;
    static constexpr float SLOW_PHASE_STEP = 0.25f;
    static constexpr float FAST_PHASE_STEP = 0.1f;
    static constexpr double SMOKE_PERIOD = 0.05;
    static constexpr float SMOKE_SPIN = 0.25f;
    // The exhaust, below the mount in its frame.
    static constexpr float SMOKE_Y = -32.0f;
    static constexpr float SMOKE_SPREAD = 0.39269909f;

    Propeller();

    // Its children (the smoke), the spin, the blade's frame, the smoke.
    void tick(double time, double dt) override;
    // The transform; the blade takes the mount's world matrix.
    void update() override;
    // The smoke, the mount, then the blade.
    void render() override;

    Renderable blade;
    InterpolatedValue spinSpeed{1, SPIN_UP_SPEED, false};
    float spinPhase = 0.0f;
    double smokeTime = 0.0;
    double smokePeriod = SMOKE_PERIOD;

  private:
    void turnBlade(float spin);
    void puffSmoke(float spin, double dt);
};
