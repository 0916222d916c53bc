#pragma once
#include "render/Renderable.h"

class Texture;

// One particle of a burst: it flies from its start to its end position, slowing to rest, plays the
// frames of its texture once over its life and marks itself for deletion when its life is over.
class BurstParticle : public Renderable {
  public:
    // Easing of the flight: fast at first, at rest at the end.
    static constexpr int FLIGHT_EASING = 3;

    // Takes one random draw for its rotation unless bKeepAngle is set.
    BurstParticle(float x, float y, float z, float distance, float angle, float scale, bool bKeepAngle,
                  UColor colour, Texture* frames, double ageRate);

    void tick(double time, double dt) override;

    // Not owned; at least one frame.
    Texture* pFrames;
    V3 startPosition;
    V3 endPosition;
    // Progress per second: the particle lives 1 / ageRate seconds.
    double ageRate;
};
