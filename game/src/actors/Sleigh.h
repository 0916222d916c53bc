#pragma once
#include "actors/Propeller.h"
#include "actors/Trigger.h"
#include "object/InterpolatedValue.h"
#include "object/InterpolatedVector.h"
#include "object/ObjectLink.h"

#include <array>

// The level exit: a trigger with an open seat-shaped hull Santa can stand in, a back part (a plain
// level object drawn just below Santa) so that he sits inside it, a propeller on top and the sack on
// board once delivered. When the level is won the controller starts the take-off: the propeller swings
// into place (state 1), starts (2) and the sleigh rises out of view (3). Wooden underfoot.
class Sleigh : public Trigger {
    RYX_DECLARE_CLASS()

  public:
    enum SleighState {
        STATE_PARKED = 0,
        STATE_PROPELLER_TURNING = 1,
        STATE_PROPELLER_STARTING = 2,
        STATE_FLYING = 3
    };
    static constexpr int MATERIAL_WOOD = 3;
    static constexpr double TURN_TIME = 2.0;
    static constexpr double START_TIME = 3.0;
    static constexpr float RISE_SPEED = 0.25f;
    static constexpr float RISE_VIEW_HEIGHTS = 1.25f;
    static constexpr int EASE_IN = 2;
    static constexpr int EASE_COSINE = 6;
    // A point in the sleigh's frame.
    struct OutlinePoint {
        float x;
        float y;
    };
    // From the skin's anchor.
    static constexpr OutlinePoint PROPELLER_OFFSET{-87.0f, 56.0f};
    static constexpr OutlinePoint SACK_OFFSET{-90.0f, 175.0f};
    // The seat outline, left to right, left open at the bottom.
    static constexpr std::array<OutlinePoint, 6> SEAT_OUTLINE{{{-100.0f, -100.0f},
                                                               {-90.0f, 20.0f},
                                                               {-60.0f, -30.0f},
                                                               {60.0f, -30.0f},
                                                               {90.0f, 20.0f},
                                                               {100.0f, -100.0f}}};

    // The skin "sleigh:1".
    Sleigh();

    // Trigger's; outside edit mode the propeller and, when flying, the rise.
    void tick(double time, double dt) override;
    // ZynObject's, then sleighList as the level list.
    void netPostReplicate() override;
    // Trigger's; a sleigh named as the back part is logged.
    void netPostReplicateGlobal() override;
    // ZynObject's; the propeller and the back part take the sleigh's world matrix as their parent.
    void update() override;
    // The sack on board, the sleigh, then the propeller.
    void renderObject() override;
    // The take-off's steps.
    void onStateChange() override;
    // Trigger's, then "pSleighBack" and "construct".
    void addPropertiesTo(PropertyContainer* list) override;

    // Replicated set-up: the seat hull and the back part.
    void construct();
    void local_construct();

    // The back part; null for none and for a sleigh named as the back part, whose own update would
    // come back to this one (a sleigh naming itself, or two naming each other).
    ZynObject* getSleighBack() const;
    // The back part names a sleigh (one line in the log when the level is loaded).
    bool backIsSleigh() const;

    bool bHasSack = false;
    ObjectLink pSleighBack{this};
    Propeller propeller;
    InterpolatedVector flightPath{EASE_IN, RISE_SPEED};
    InterpolatedValue propellerTurn{EASE_COSINE, 1.0f, true};

  private:
    void buildSeatHull();
    void createSleighBack();
    void drawSack();
};
