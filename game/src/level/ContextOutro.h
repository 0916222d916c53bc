#pragma once
#include "level/ContextCutScene.h"

class SpriteText;

// The closing scene after every finish of the last level: at dawn the sleigh flies in, two-line captions
// end the story, the sleigh leaves to the right and the credits scroll over the sky. 135 seconds.
class ContextOutro : public ContextCutScene {
  public:
    static constexpr double END_TIME = 135.0;
    static constexpr double CREDITS_TIME = 70.0;
    static constexpr UColor DAWN_CLOUD_COLOUR = 0xFFFF8000u;

    ContextOutro();

    // The schedule's events of this frame, then the rig.
    void tickContents(double time, double dt) override;

    SpriteText* captionLine1 = nullptr;
    SpriteText* captionLine2 = nullptr;
    // The credits, from 70 s on.
    RyxBase* credits = nullptr;

  private:
    void runSchedule(double t, double dt);
    // The captions due now whose times lie in [from, until), in the order of the schedule.
    void showCaptions(double from, double until);
};
