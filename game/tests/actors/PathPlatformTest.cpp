/*
 * Checks platforms that ride a Bezier path: where they stand, how they turn, how a switch or a
 * touch starts them, and how they carry Santa. Most tests use one vertical path of 200 units and a
 * shuttle speed of 0.25 per second, so a full run takes 4 s, or 256 ticks, and 64 ticks move alpha
 * by 0.25. The turning and touch tests need no stage and call a bare platform directly.
 */
#include "actors/PathPlatform.h"
#include "actors/Santa.h"
#include "support/CreatureTest.h"
#include "support/TestTolerances.h"
#include "util/MathUtils.h"
#include "world/BezierPath.h"
#include "world/BezierVertex.h"
#include "world/Hull.h"

#include <cmath>

namespace {

// A straight vertical path of 200 units with tangents a third of the chord (even speed).
constexpr float RISE = 200.0f;
constexpr float THIRD = 66.666664f;

class PathPlatformTest : public CreatureTest {
  protected:
    // The speed of 0.25 is what the tick counts in these tests rest on; changing it shifts them
    // all.
    PathPlatform* platformOn(BezierPath* path, V3 position) {
        auto* platform = new PathPlatform;
        platform->pPath.link(path);
        platform->shuttle.speed = 0.25f;
        place(platform, position);
        ticked.push_back(platform);
        return platform;
    }

    BezierPath* risingPath(V3 position) {
        return addPath(position, {{{0, 0, 0}, {0, THIRD, 0}}, {{0, RISE, 0}, {0, THIRD, 0}}});
    }
};

TEST_F(PathPlatformTest, StandsAtThePathPositionPlusThePointWithoutThePathsRotation) {
    BezierPath* path = risingPath({500, 100, 0});
    // Turning the path by 1 radian would swing its upper points sideways if its rotation were
    // applied. The platform must still rise straight up from the path's position: y is 100 + 100
    // halfway and 100 + 200 at the end.
    path->rotation.z = 1.0f;
    path->update();
    PathPlatform* platform = platformOn(path, {-50, -50, 0});
    tickFrames(128);
    EXPECT_NEAR(platform->position.x, 500.0f, TOLERANCE);
    EXPECT_NEAR(platform->position.y, 100.0f + RISE / 2, 1e-2);
    EXPECT_NEAR(platform->pathAngle, kHalfPi, TOLERANCE);
    tickFrames(128);
    EXPECT_EQ(platform->shuttle.alpha, 1.0f);
    EXPECT_NEAR(platform->position.y, 100.0f + RISE, TOLERANCE);
}

TEST_F(PathPlatformTest, APathWhoseSegmentListHoldsOtherObjectsIsFollowedToItsEnd) {
    BezierPath* path = risingPath({500, 100, 0});
    for (bool bFirst : {true, false}) {
        // A vertex that is not a segment goes in front of the real segment and another behind it.
        // Taking either for a segment would upset the progress along the path or its end point.
        auto* stray = new BezierVertex;
        stage.server->registerObject(stray, 0);
        if (bFirst) {
            path->segments.insertBefore(stray, path->segments.firstChild);
        } else {
            path->segments.addChild(stray);
        }
    }
    PathPlatform* platform = platformOn(path, {-50, -50, 0});
    tickFrames(256);
    EXPECT_EQ(platform->shuttle.alpha, 1.0f);
    EXPECT_NEAR(platform->position.y, 100.0f + RISE, TOLERANCE);
    EXPECT_NEAR(platform->pathAngle, kHalfPi, TOLERANCE);
}

TEST_F(PathPlatformTest, TurnsByItsOrientation) {
    PathPlatform platform;
    platform.rotation.z = 0.25f;
    const struct {
        int orientation;
        float rotation;
    } cases[] = {{0, 0.25f}, {1, 1.0f}, {2, 0.68722343f}, {3, 0.5782786f}, {7, 0.25f}};
    // For a path angle of 1.0, 0 keeps the platform's own 0.25 and 1 takes the angle whole. 2
    // limits it to 0.68722343, which is 7 * pi / 32, and 3 gives that limit times sin(1.0), or
    // 0.5782786. The unknown value 7 behaves like 0.
    for (const auto& c : cases) {
        platform.orientationEnum = c.orientation;
        EXPECT_NEAR(platform.orientedAngle(1.0f), c.rotation, 1e-6) << c.orientation;
    }
    platform.orientationEnum = PathPlatform::ORIENTATION_CLAMPED;
    // The limit applies equally to negative angles.
    EXPECT_NEAR(platform.orientedAngle(-2.0f), -0.68722343f, 1e-6);
}

TEST_F(PathPlatformTest, ASwitchStartsItThenSendsItBackOnlyFromAnEnd) {
    PathPlatform* platform = platformOn(risingPath({500, 100, 0}), {500, 100, 0});
    platform->shuttle.bActivated = false;
    platform->shuttle.bOnceOnly = true;
    tickFrames(10);
    EXPECT_EQ(platform->shuttle.alpha, 0.0f);
    platform->activate();
    tickFrames(128);
    EXPECT_NEAR(platform->shuttle.alpha, 0.5f, TOLERANCE);
    // Halfway along, a second activation changes nothing: dir stays 1, and the remaining 1 + 127
    // ticks complete the run.
    platform->activate();
    tickFrames(1);
    EXPECT_EQ(platform->shuttle.dir, 1);
    tickFrames(127);
    EXPECT_EQ(platform->shuttle.alpha, 1.0f);
    tickFrames(10);
    EXPECT_EQ(platform->shuttle.alpha, 1.0f);
    platform->activate();
    // At the end, activation reverses the platform at once. 64 ticks later alpha is 1 - 0.25 =
    // 0.75.
    EXPECT_EQ(platform->shuttle.dir, -1);
    tickFrames(64);
    EXPECT_NEAR(platform->shuttle.alpha, 0.75f, TOLERANCE);
}

TEST_F(PathPlatformTest, SantaSteppingOnATouchPlatformStartsItOnlyWhenAskedTo) {
    for (const bool bByTouch : {false, true}) {
        PathPlatform platform;
        platform.shuttle.bActivated = false;
        platform.bActivatedByTouch = bByTouch;
        platform.onHeroTouch();
        EXPECT_EQ(platform.shuttle.bActivated, bByTouch);
    }
}

TEST_F(PathPlatformTest, SantaStandingOnARisingPlatformRidesIt) {
    // The platform's top at its origin, over the ground's right end where nothing else is; it waits for
    // Santa to step on it.
    PathPlatform* platform = platformOn(risingPath({1400, 50, 0}), {1400, 50, 0});
    platform->shuttle.bActivated = false;
    platform->shuttle.bOnceOnly = true;
    platform->bActivatedByTouch = true;
    platform->createHull();
    Hull& hull = *platform->pHull;
    // The points are relative to the platform, so the top edge at 0 lies at its position. That
    // lets Santa's height be compared directly with the platform's.
    hull.addHullPoint(-100, -20, 0, true);
    hull.addHullPoint(-100, 0, 0, true);
    hull.addHullPoint(100, 0, 0, true);
    hull.addHullPoint(100, -20, 0, true);
    hull.closeLoop();
    santa->physPoint.resetPosition(1400, 50, 0);
    tickFrames(2);
    EXPECT_TRUE(platform->shuttle.bActivated);
    // The rise takes about 256 ticks; the limit of 300 ends the loop if the platform stalls.
    for (int tick = 0; tick < 300 && platform->shuttle.alpha < 1.0f; ++tick) {
        tickFrame();
        // Checked in each tick, so that a moment of sinking in or lifting off is caught and not
        // just the final height.
        ASSERT_NEAR(santa->physPoint.position.y, platform->position.y, 0.5f) << tick;
    }
    EXPECT_NEAR(platform->position.y, 50.0f + RISE, TOLERANCE);
    tickFrames(10);
    EXPECT_NEAR(santa->physPoint.position.y, 50.0f + RISE, 0.5f);
    EXPECT_EQ(santa->state, Santa::STATE_ALIVE);
}

} // namespace
