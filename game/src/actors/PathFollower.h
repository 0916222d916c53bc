#pragma once
#include "actors/Shuttle.h"
#include "object/ObjectLink.h"
#include "world/ZynObject.h"

#include <cstdint>

class BezierPath;
class Terrain;

// A level object that travels along a Bezier path (or walks on a terrain over the path's x): back and
// forth between the path's ends or round a closed path, with the shuttle's pauses, easing and once-only
// rule. It only works out where on the path it is (pathPosition, pathAngle); its subclasses place
// themselves there when bOnPath says this tick found a place. A follower without a path, or with a path
// of no segments, finds none and stays where the level put it.
class PathFollower : public ZynObject {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float DEFAULT_PATH_SPEED = 0.1f;
    static constexpr uint32_t LINK_ARROW_COLOUR = 0xff0000ff;

    PathFollower();

    // ZynObject's; outside edit mode the shuttle and the place on the path (bOnPath).
    void tick(double time, double dt) override;
    // ZynObject's; the first end reached waits endpointDelay.
    void netPostReplicate() override;
    // ZynObject's; in edit mode arrows to the path and the terrain.
    void renderObject() override;
    // ZynObject's, then "pPath", "pTerrain", "pathAlpha", "pathSpeed", "pathDir", "bSinusoidal",
    // "bOnceOnly", "bActivated" and "endpointDelay".
    void addPropertiesTo(PropertyContainer* list) override;

    // The path when it is set and has segments to follow.
    BezierPath* followedPath() const;
    Terrain* terrain() const;
    // The x scale that faces the direction of travel: -1 on a leftward stretch, negated going back.
    float facing() const;

    V3 pathPosition;
    float pathAngle = 0.0f;
    Shuttle shuttle{DEFAULT_PATH_SPEED};
    ObjectLink pPath{this};
    ObjectLink pTerrain{this};
    // Whether the last tick found the follower's place on its path.
    bool bOnPath = false;

  private:
    void findPlace(BezierPath& path);
};
