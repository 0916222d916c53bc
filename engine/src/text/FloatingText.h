#pragma once
#include "text/TextLabel.h"

// A label that drifts at a constant velocity and fades out at the end of its duration: score and hint
// pop-ups.
class FloatingText : public TextLabel {
  public:
    static constexpr double FADE_OUT_TIME = 0.25;
    // Centred horizontally, the baseline on the position.
    static constexpr int FLOATING_TEXT_FLAGS = 0x84;

    FloatingText(FontQuad* font, float x, float y, float z, const std::u16string& text, UColor colour,
                 float vx, float vy, float vz, double duration);

    // Moves during the delay too.
    void tick(double time, double dt) override;

    V3 velocity;
};
