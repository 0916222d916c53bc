/*
 * Places creatures, paths and presents in Santa's level and drives the frames by hand. Placing an
 * object does not make it tick: a test also puts it in the ticked list, whose order is the order
 * of ticking.
 */
#include "support/CreatureTest.h"
#include "support/PlaceInLevel.h"

#include "actors/Present.h"
#include "actors/Santa.h"
#include "input/RyxInput.h"
#include "level/GameController.h"
#include "object/ChildIterator.h"
#include "world/BezierPath.h"
#include "world/BezierVertex.h"

void CreatureTest::placeObject(ZynObject* object, V3 position) {
    placeInLevel(stage, object, position);
}

BezierPath* CreatureTest::addPath(V3 position, const std::vector<PathPoint>& points) {
    auto* path = place(new BezierPath, position);
    for (const PathPoint& p : points) {
        path->addPoint(p.point.x, p.point.y, p.point.z);
    }
    // After every point: adding one resets the tangents before it.
    auto point = points.begin();
    // Walks vertices and given points side by side, relying on the vertices being in the order
    // they were added, and stops at the shorter of the two.
    for (ChildIterator it(&path->vertices, 0); !it.bDone && point != points.end(); it.next(), ++point) {
        static_cast<BezierVertex*>(it.current)->setTangent(point->tangent);
    }
    path->editorChanged();
    return path;
}

Present* CreatureTest::addPresentInPlay(V3 physPoint) {
    Present* present = actorstage::addPresent(stage, 0, physPoint, 1);
    present->setStateDelayed(Present::STATE_IN_PLAY, 0.0);
    return present;
}

void CreatureTest::tickFrame(const std::vector<int>& keysDown) {
    nextFrame();
    RyxInput& keys = input();
    // Saved before the clear, so a new press can be told from a held key: over two frames with the
    // same key, previousKeys lacks it in the first and has it in the second.
    keys.previousKeys = keys.keys;
    keys.keys.fill(0);
    for (int code : keysDown) {
        keys.keys[static_cast<size_t>(code)] = 0x80;
    }
    ++tickCount;
    time += DT;
    for (RyxBase* object : ticked) {
        object->tick(time, DT);
    }
    santa->tick(time, DT);
}

void CreatureTest::tickFrames(int n, const std::vector<int>& keysDown) {
    for (int i = 0; i < n; ++i) {
        tickFrame(keysDown);
    }
}
