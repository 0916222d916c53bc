#pragma once
#include "util/V3.h"

class HullSegment;

// The swept collision query against the level's hulls. Declared here with what the game objects read
// after a hit: the segment of the solution and the contact point in world coordinates. The query
// itself comes with collision.
class Xsect {
  public:
    HullSegment* final_hs = nullptr;
    V3 contactWorld;
};
