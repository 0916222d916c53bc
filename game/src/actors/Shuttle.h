#pragma once
#include <cstdint>

// The back-and-forth motion of path followers and rotators: a fraction from 0 to 1 that moves at a
// steady rate in its direction, pauses at each end before turning (or stops there for good when once
// only), optionally eased toward the ends. Switches and Santa's touch start it and send it back.
class Shuttle {
  public:
    static constexpr int32_t NEVER_ACTIVATED = -1;

    explicit Shuttle(float defaultSpeed) : speed(defaultSpeed) {}

    // Moves the fraction by dt while activated.
    void advance(double dt);
    // Wraps the fraction into [0, 1) (closed paths: no pauses, no turning).
    void wrap();
    // Clamps the fraction to the ends; while at an end (activated or not) counts the pause down and
    // turns when it runs out, unless once only.
    void holdAtEnds(double dt);
    // The fraction, eased with a cosine at the ends when sinusoidal.
    float easedAlpha() const;
    // A switch or a touch in frame `frame`: the first one only starts the motion; later ones reverse it
    // when it sits at an end and the previous one was not in this frame or the one before.
    void activate(int32_t frame);
    // The pause before the first turn.
    void restartCountdown() { endCountdown = endpointDelay; }
    bool isAtEnd() const { return alpha <= 0.0f || alpha >= 1.0f; }

    float alpha = 0.0f;
    float speed;
    int32_t dir = 1;
    double endpointDelay = 0.0;
    double endCountdown = 0.0;
    bool bActivated = true;
    bool bSinusoidal = false;
    bool bOnceOnly = false;
    int32_t lastActivationFrame = NEVER_ACTIVATED;

  private:
    void countDownAtEnd(double dt, int32_t newDir);
};
