#pragma once
#include "actors/Trigger.h"
#include "object/ObjectLink.h"

#include <array>

// The level exit: a trigger with an open seat-shaped hull Santa can stand in, and a back part (a plain
// level object drawn just below Santa) so that he sits inside it. Wooden underfoot.
class Sleigh : public Trigger {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int MATERIAL_WOOD = 3;
    // The seat outline in the sleigh's frame, left to right, left open at the bottom.
    struct OutlinePoint {
        float x;
        float y;
    };
    static constexpr std::array<OutlinePoint, 6> SEAT_OUTLINE{{{-100.0f, -100.0f},
                                                               {-90.0f, 20.0f},
                                                               {-60.0f, -30.0f},
                                                               {60.0f, -30.0f},
                                                               {90.0f, 20.0f},
                                                               {100.0f, -100.0f}}};

    // The skin "sleigh:1".
    Sleigh();

    // ZynObject's, then sleighList as the level list.
    void netPostReplicate() override;
    // ZynObject's; the back part takes the sleigh's world matrix as its parent matrix.
    void update() override;
    // Trigger's, then "pSleighBack" and "construct".
    void addPropertiesTo(PropertyContainer* list) override;

    // Replicated set-up: the seat hull and the back part.
    void construct();
    void local_construct();

    ZynObject* getSleighBack() const;

    bool bHasSack = false;
    ObjectLink pSleighBack{this};

  private:
    void buildSeatHull();
    void createSleighBack();
};
