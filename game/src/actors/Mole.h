#pragma once
#include "object/InterpolatedValue.h"
#include "world/ZynObject.h"

class Texture;

// A molehill from which a mole pops up and sinks back in a fixed rhythm: down for inTime, up for
// outTime, first after initialDelay. While almost fully out it ruins every loose present it touches.
// It never harms Santa. Off the view only its sprite frames stand still.
class Mole : public ZynObject {
    RYX_DECLARE_CLASS()

  public:
    enum MoleState { STATE_WAITING = 0, STATE_DOWN = 1, STATE_UP = 2 };
    static constexpr int HILL_FRAME = 0;
    static constexpr int RISING_FRAME = 1;
    static constexpr int OUT_FRAME = 2;
    static constexpr int OUT_FRAME_OTHER = 3;
    static constexpr int SINKING_FRAME = 4;
    static constexpr float COLLISION_SENSITIVITY = 0.6f;
    static constexpr int EASE_OUT = 3;
    static constexpr float EMERGENCE_SPEED = 1.0f;
    // The mole's height over the hill's anchor: hidden, and how far it rises to be fully out.
    static constexpr float HIDDEN_Y = -60.0f;
    static constexpr float RISE = 72.0f;
    // Above this emergence the mole ruins presents.
    static constexpr float ATTACK_EMERGENCE = 0.75f;
    // Poses change every 1 / (2 POSE_RATE) seconds, and hold in the last POSE_HOLD_TIME seconds up.
    static constexpr float POSE_RATE = 2.0f;
    static constexpr double POSE_HOLD_TIME = 0.2;
    static constexpr double DEFAULT_TIME = 2.0;

    // The hill and the mole from "mole".
    Mole();

    // ZynObject's; outside edit mode the rise and sink, the presents, then (in view) the mole's frame.
    void tick(double time, double dt) override;
    // ZynObject's; outside edit mode the first sink after initialDelay.
    void netPostReplicate() override;
    // ZynObject's; the mole sprite takes the hill's world matrix as its parent.
    void update() override;
    // The mole, then the hill (ZynObject's).
    void renderObject() override;
    // Sinks (1) or rises (2) and schedules the other state.
    void onStateChange() override;
    // ZynObject's, then "inTime", "outTime" and "initialDelay".
    void addPropertiesTo(PropertyContainer* list) override;

    Texture* image;
    Renderable moleSprite;
    InterpolatedValue emergence{EASE_OUT, EMERGENCE_SPEED, false};
    double inTime = DEFAULT_TIME;
    double outTime = DEFAULT_TIME;
    double initialDelay = 0.0;
    double poseTime = 0.0;

  private:
    // A timed switch; a delay of 0 or less switches at the next state tick rather than now, so a mole
    // with both times at 0 alternates once per tick instead of switching without end.
    void scheduleState(int32_t next, double delay);
    void placeMoleSprite();
    void attackPresents();
    void showFrame(double dt);
    void setMoleFrame(int frame);
};
