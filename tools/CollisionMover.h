#pragma once
#include "world/Particle.h"

#include <cstdint>

class Xsect;

// The two movers that the collision tools drive through the swept query, as the game's movers use it:
// - a faller (a falling present): flags 0, every solution reflects, the velocity turns into the new
//   direction at its speed;
// - a walker (the hero): flags 3, contact strips are passed, a mover going sideways or meeting a wall
//   steeper than 45 degrees slides, else it stops; the velocity keeps its part along the segment
//   (nothing after a stop).
class CollisionMover {
  public:
    enum class Kind { FALLER, WALKER };

    static constexpr float DEFAULT_GRAVITY = -2048.0f;
    static constexpr uint32_t WALKER_FLAGS = 3;

    CollisionMover(Kind kind, V3 position, V3 velocity);

    static uint32_t flagsOf(Kind kind);
    // The walker's response to the query's solution for a path of the given horizontal speed.
    static int walkerResponse(Xsect& query, float horizontalSpeed);

    // One tick: the force (0, gravity) set, the point mass ticked, then one query from its position
    // before the tick to after it; the position becomes the query's destination after any response.
    // Returns the number of solutions.
    int tick(double time, double dt, float gravity);

    Kind kind;
    Particle body;

  private:
    // The response to the current solution; the velocity follows it.
    void respond(Xsect& query, float horizontalSpeed);
};
