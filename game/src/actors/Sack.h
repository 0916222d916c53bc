#pragma once
#include "actors/Present.h"

// Santa's sack: a large present without a tag or ghost, delivered onto the sleigh.
class Sack : public Present {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float PHYS_POINT_OFFSET_Y = 80.0f;
    static constexpr float CARRY_OFFSET_Y = 55.0f;

    Sack();
};
