#pragma once
#include "level/ContextCutScene.h"
#include "object/InterpolatedValue.h"
#include "object/InterpolatedVector.h"

class Renderable;
class SpriteText;

// The story scene after the first finish of the first level: the sleigh flies in among the clouds,
// runs into turbulence, and the sack slides off the back and falls out of the picture. About 51 seconds.
class ContextIntro : public ContextCutScene {
  public:
    static constexpr double END_TIME = 51.3;
    static constexpr double CAPTION_SECONDS = 3.0;
    static constexpr double SACK_FALL_TIME = 31.0;

    ContextIntro();

    // The schedule's events of this frame, then the rig.
    void tickContents(double time, double dt) override;

    Renderable* sack = nullptr;
    SpriteText* caption = nullptr;
    InterpolatedValue rockAmplitude{EASE_SMOOTH, 1.0f, false};
    InterpolatedValue sackSpin{EASE_ACCELERATING, 1.0f, false};
    InterpolatedVector sackFall{EASE_ACCELERATING, 1.0f};
    InterpolatedVector sackSlide{EASE_LINEAR, 0.1f};

  private:
    void runSchedule(double t, double dt);
    void showCaption(double at, int id);
    void addCalmCloud(double dt);
    void shake(double dt);
    void dropSack();
    void moveSack(double t, double dt);
};
