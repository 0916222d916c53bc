#pragma once
#include "object/ObjectLink.h"
#include "object/RyxBase.h"

class Cargo;

// One of Santa's carry places: a point and an angle in his own frame, and the cargo carried there (a
// weak link, so a deleted cargo leaves the pocket empty). Never saved or sent.
class Pocket : public RyxBase {
  public:
    Pocket(float x, float y, float angle, bool bLarge);

    Cargo* getCargo() const;

    float x;
    float y;
    float z = 0.0f;
    float angle;
    bool bLarge;
    ObjectLink cargo{this};
};
