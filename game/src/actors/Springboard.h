#pragma once
#include "actors/Trigger.h"
#include "render/Renderable.h"

// A plate on a spring: Santa in its zone is thrown along the board's up direction (its rotation +
// pi/2) at `force`, his old velocity replaced, and the board squashes for a second; while he stays on
// it he is thrown again each second.
class Springboard : public Trigger {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float DEFAULT_TRIGGER_RADIUS = 40.0f;
    static constexpr float DEFAULT_FORCE = 1024.0f;
    static constexpr double BOUNCE_TIME = 1.0;
    // Where the plate sits in the board's frame.
    static constexpr float PLATE_Y = 23.0f;

    // The skins "springboard:0" and, for the plate, "springboard:1".
    Springboard();

    // Trigger's; outside edit mode the throw and the squash.
    void tick(double time, double dt) override;
    // ZynObject's; the plate follows the board.
    void update() override;
    // Trigger's, then the plate.
    void renderObject() override;
    // Trigger's, then "force".
    void addPropertiesTo(PropertyContainer* list) override;

    Renderable plate;
    float force = DEFAULT_FORCE;
    float bounceTime = 0.0f;

  private:
    void throwSanta();
    void squash(double dt);
};
