#pragma once
#include "actors/SantaBody.h"
#include "object/ObjectLink.h"
#include "util/V3.h"

#include <cstdint>

// The player's figure: one per level, in the level controller's santaList.
class Santa : public SantaBody {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float BODY_RADIUS = 40.0f;
    static constexpr int STATE_ALIVE = 1;
    static constexpr int STATE_DYING = 2;
    static constexpr int STATE_AWAITING_RESPAWN = 3;
    static constexpr int STATE_RESPAWNING = 4;

    // Neither deletable nor duplicable in the editor; keeps its inverse transform.
    Santa();

    // ZynObject's; santaList as the level list; outside edit mode alive at once, where he stands
    // becoming the first respawn point.
    void netPostReplicate() override;

    // Whether the object's position lies strictly within the radius of Santa or of his head.
    bool isNear(const Renderable* object, float radius);
    // Whether the object collides with Santa's body or his head.
    bool touches(Renderable* object);

    float bodyRadius = BODY_RADIUS;
    ObjectLink currentArea{this};
    V3 lastVelocity;
    V3 prevVelocity;
    int32_t jumpCount = 0;
    double airTime = 0.0;
    double laughTime = -1.0;
    int32_t sweetStreak = 0;
    bool bControllable = true;
    double stunTime = 0.0;
    V3 respawnPoint;
};
