#pragma once
#include "world/ZynObject.h"

// The debris a ruined present leaves where it lay: it rests for 3 seconds, fades out over one and
// removes itself.
class PresentRuin : public ZynObject {
    RYX_DECLARE_CLASS()

  public:
    enum RuinState { STATE_RESTING = 0, STATE_FADING = 1, STATE_GONE = 2 };
    static constexpr double REST_TIME = 3.0;
    static constexpr double FADE_TIME = 1.0;

    // ZynObject's; the fade starts after the rest.
    void netPostReplicate() override;
    // The state machine only (no ZynObject tick); the alpha while fading.
    void tick(double time, double dt) override;
    void onStateChange() override;
};
