#pragma once
#include "object/InterpolatedValue.h"
#include "world/ZynObject.h"

#include <cstdint>

class Texture;

// A harmless reindeer in the scenery: its head turns a little to one side or the other at random
// moments, its eyes blink and it calls now and then. It ignores Santa and presents.
class Reindeer : public ZynObject {
    RYX_DECLARE_CLASS()

  public:
    enum ReindeerState { STATE_EYES_OPEN = 1, STATE_EYES_CLOSED = 2 };
    static constexpr int BODY_FRAME = 0;
    static constexpr int HEAD_FRAME = 1;
    static constexpr int HEAD_BLINK_FRAME = 2;
    // The head's place from the body skin's anchor.
    static constexpr float HEAD_X = 80.0f;
    static constexpr float HEAD_Y = 60.0f;
    static constexpr int EASE_COSINE = 6;
    static constexpr float HEAD_TURN_SPEED = 1.0f;
    static constexpr float HEAD_TURN_RANGE = 0.78539819f;
    static constexpr double BLINK_TIME = 0.1;
    static constexpr double MIN_OPEN_TIME = 0.1;
    static constexpr double OPEN_TIME_SPREAD = 2.9;
    static constexpr double MIN_TURN_INTERVAL = 1.0;
    static constexpr double TURN_INTERVAL_SPREAD = 3.0;
    static constexpr double MIN_CALL_INTERVAL = 1.0;
    static constexpr double CALL_INTERVAL_SPREAD = 9.0;
    static constexpr uint32_t CALL_SOUNDS = 4;

    // Body and head from "reindeer".
    Reindeer();

    // ZynObject's; outside edit mode the head's turn and the calls.
    void tick(double time, double dt) override;
    // ZynObject's; outside edit mode eyes open at once.
    void netPostReplicate() override;
    // ZynObject's; the head takes the reindeer's world matrix as its parent.
    void update() override;
    // ZynObject's, then the head.
    void renderObject() override;
    // Opens or closes the eyes and schedules the other state.
    void onStateChange() override;

    Texture* image;
    Renderable head;
    InterpolatedValue headAngle{EASE_COSINE, HEAD_TURN_SPEED, true};
    double nextTurnTime = 0.0;
    double nextCallTime = 0.0;

  private:
    void turnHead(double time);
    void call(double time);
};
