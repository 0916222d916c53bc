#pragma once
#include "render/Renderable.h"

class Texture;

// A small feather of an owl's attack: it flies out from its start toward its end over its first
// second, falls, sways ever wider, spins slower and slower and shrinks away at the end of its life,
// then deletes itself. Drawn values come from the program's random generator at construction.
class Feather : public Renderable {
  public:
    static constexpr int EASE_OUT = 3;
    static constexpr float SWAY_WIDTH = 16.0f;
    static constexpr float FALL_SPEED = 64.0f;
    // The share of its life after which it starts to shrink.
    static constexpr float SHRINK_FROM = 0.85f;

    // From the point, flying along the angle at the speed; the random draws: lifetime, sway rate, sway
    // phase, size, the spin's sign, spin rate, spin phase.
    Feather(V3 start, float angle, float speed);

    // Its own clock, then the flight, sway, fall, shrink and spin; marked for deletion after its life.
    void tick(double time, double dt) override;

    V3 start;
    V3 end;
    double lifetime;
    double swayRate;
    double swayPhase;
    float size;
    Texture* image;
    float spinRate;
    float spinPhase;
};
