#pragma once
#include "support/CreatureImages.h"
#include "support/SantaTestSupport.h"

#include <utility>
#include <vector>

class BezierPath;
class Present;
class ZynObject;

// Santa's flat level with the creatures' images, and level objects placed as the level controller
// places them. Its frame ticks the level objects before Santa, as their lists come before santaList.
class CreatureTest : public SantaStageTest {
  protected:
    struct PathPoint {
        V3 point;
        V3 tangent;
    };

    // Registered, constructed, post-replicated and appended to objectList at the position.
    template <class T> T* place(T* object, V3 position) {
        placeObject(object, position);
        return object;
    }
    void placeObject(ZynObject* object, V3 position);
    // A path at the position through the points (in its frame) with their tangents.
    BezierPath* addPath(V3 position, const std::vector<PathPoint>& points);
    // A present of kind 0 at the physics point, in play.
    Present* addPresentInPlay(V3 physPoint);

    // One frame: the frame counter and keys move on, the objects tick, then Santa.
    void tickFrame(const std::vector<int>& keysDown = {});
    void tickFrames(int n, const std::vector<int>& keysDown = {});

    CreatureImages creatureImages;
    std::vector<RyxBase*> ticked;
};
