/*
 * Checks a path of cubic curve segments: building and trimming it, finding a point from a length
 * along it, picking vertices and handles, editing it by keys, and saving it. Points added to a
 * path become vertices, and each neighbouring pair gets a segment whose length enters the path's
 * total. Looking up a length first finds the segment and then evaluates the curve there. Code that
 * moves vertices or tangents directly must call editorChanged before the lengths are read.
 */
#include "support/FatalErrorCapture.h"
#include "support/TestTolerances.h"
#include "support/WorldTest.h"

#include "input/RyxInput.h"
#include "level/GameController.h"
#include "net/Server.h"
#include "object/ChildIterator.h"
#include "object/Event.h"
#include "world/BezierPath.h"
#include "world/BezierSegment.h"
#include "world/BezierVertex.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

BezierPath* addPath(WorldStage& stage) {
    auto* path = new BezierPath;
    // The path is registered before construct, and both post-replication steps run before it joins
    // the controller's object list.
    stage.server->registerObject(path, 0);
    path->construct();
    path->rpcNetPostReplicate();
    path->rpcNetPostReplicateGlobal();
    stage.controller()->objectList->rpcAddChild(path);
    return path;
}

// Copies the current segment pointers. Removing a point or closing the loop changes the chain, so
// tests ask again after such an edit.
std::vector<BezierSegment*> segmentsOf(BezierPath& path) {
    std::vector<BezierSegment*> list;
    for (ChildIterator it(&path.segments, 0); !it.bDone; it.next()) {
        list.push_back(static_cast<BezierSegment*>(it.current));
    }
    return list;
}

void expectPoint(V3 actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, TOLERANCE);
    EXPECT_NEAR(actual.y, y, TOLERANCE);
}

class BezierPathTest : public WorldTest {
  protected:
    BezierPath* pathThrough(const std::vector<std::pair<float, float>>& points) {
        BezierPath* path = addPath(stage);
        // Points are in the path's own frame. The first makes just a vertex, so n points give n -
        // 1 segments until the loop is closed.
        for (const auto& [x, y] : points) {
            path->addPoint(x, y, 0);
        }
        return path;
    }

    V3 at(BezierPath& path, float L, float* angle = nullptr) {
        V3 out;
        return path.evaluateL(out, L, angle);
    }

    // A key hit with the pointer at a world point, sent to the path.
    bool editKey(BezierPath& path, int code, int modifiers, V3 pointer) {
        // Keys of an earlier call are cleared first, so a single key counts as hit. The pointer
        // starts and ends at the same point, which leaves no movement in this frame.
        releaseKeys();
        movePointer(path, pointer, pointer);
        pressKey(code, modifiers);
        return send(Event::KEY, &path);
    }

    // The pointer moved to a world point while the key is held.
    bool drag(BezierPath& path, int code, V3 pointer) {
        releaseKeys();
        holdKey(code);
        movePointer(path, pointer, pointer);
        return send(Event::POINTER_MOVED, &path);
    }

    WorldStage stage;
};

TEST_F(BezierPathTest, ASecondPointGivesBothVerticesAQuarterOfTheChord) {
    BezierPath* path = pathThrough({{-128, 0}});
    EXPECT_TRUE(segmentsOf(*path).empty());
    // A single point has no segment to evaluate, so the lookup stops with a fatal error that names
    // the failed condition.
    EXPECT_NE(fatalTextOf([&] { at(*path, 0); }).find(u"!segments.isEmpty()"), std::u16string::npos);

    path->addPoint(128, 0, 0);
    // The chord is 256 long, and a quarter of it is 64.
    EXPECT_EQ(path->firstVertex()->tangent, V3(64, 0, 0));
    EXPECT_EQ(path->lastVertex()->tangent, V3(64, 0, 0));
    ASSERT_EQ(segmentsOf(*path).size(), 1u);
    // EXPECT_FLOAT_EQ accepts four units in the last place, so an exact 256 would pass as well.
    EXPECT_FLOAT_EQ(segmentsOf(*path)[0]->length, 255.999969f);
    EXPECT_FLOAT_EQ(path->totalLength, 255.999969f);
}

TEST_F(BezierPathTest, LengthParameterIsLinearInTheSegmentAndTheAngleFollowsTheCurve) {
    BezierPath* path = pathThrough({{0, 0}, {100, 100}});
    path->firstVertex()->setTangent({100, 0, 0});
    path->lastVertex()->setTangent({0, 100, 0});
    // The tangents were set on the vertices directly, and this brings the segment length and the
    // total up to date.
    path->editorChanged();
    EXPECT_FLOAT_EQ(path->totalLength, 180.192245f);
    float angle = 0;
    // Half the length gives t = 0.5. The control points are (0, 0), (100, 0), (100, 0) and (100,
    // 100), so x = (300 + 300 + 100) / 8 = 87.5 and y = 100 / 8 = 12.5.
    expectPoint(at(*path, path->totalLength / 2, &angle), 87.5f, 12.5f);
    // The tangent at t = 0.5 has the angle 0.785. The expected value is a little larger because
    // the direction is taken along a short chord ahead of the point, where the curve already bends
    // up.
    EXPECT_NEAR(angle, 0.801022291f, 1e-6f);
    at(*path, path->totalLength, &angle);
    EXPECT_NEAR(angle, std::atan2(100.0f, 0.0f), 1e-6f);
}

// The point with its direction is the point and getAngle, bit for bit, over the whole segment, outside
// it and where the chord gives way to the end tangent.
TEST_F(BezierPathTest, PointWithAngleIsThePointAndGetAngle) {
    BezierPath* path = pathThrough({{0, 0}, {100, 100}});
    path->firstVertex()->setTangent({70.3f, -11.1f, 0});
    path->lastVertex()->setTangent({-3.7f, 90.9f, 0});
    path->editorChanged();
    BezierSegment* segment = segmentsOf(*path)[0];
    // 0.9921875 is 127/128, where the chord ahead would reach the end of the segment. The value
    // just below it tests the other side of that switch.
    for (float t : {-1.0f, 0.0f, 0.0041f, 0.25f, 0.5f, 0.9921874f, 0.9921875f, 0.999f, 1.0f, 2.0f}) {
        V3 point;
        float angle = 0;
        segment->evaluate(point, t, &angle);
        V3 expected;
        segment->evaluate(expected, t);
        // Comparing the bytes also tells -0.0 from 0.0, which a float comparison takes as equal.
        EXPECT_EQ(std::memcmp(&point, &expected, sizeof point), 0) << t;
        const float expectedAngle = segment->getAngle(t);
        EXPECT_EQ(std::memcmp(&angle, &expectedAngle, sizeof angle), 0) << t;
    }
}

TEST_F(BezierPathTest, AClosedPathWrapsAndAnOpenOneClamps) {
    BezierPath* path = pathThrough({{0, 0}, {100, 0}, {100, 100}});
    float angle = 0;
    // Length 100 is the start of the second segment. The angle is small but not zero because the
    // chord ahead already turns towards (100, 100).
    expectPoint(at(*path, 100, &angle), 100, 0);
    EXPECT_NEAR(angle, 0.0237001777f, 1e-6f);
    expectPoint(at(*path, -10), 0, 0);
    expectPoint(at(*path, 1e6f), 100, 100);

    path->closeLoop();
    // A second call on a closed path must add nothing, so there are three segments and not four.
    path->closeLoop();
    const std::vector<BezierSegment*> segments = segmentsOf(*path);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_FLOAT_EQ(segments[0]->length, 100.0f);
    EXPECT_FLOAT_EQ(segments[1]->length, 106.502213f);
    EXPECT_FLOAT_EQ(segments[2]->length, 154.343597f);
    EXPECT_TRUE(path->bLooping);
    for (const float L : {10.0f, path->totalLength + 10.0f}) {
        SCOPED_TRACE(L);
        // Length 10 of 100 gives t = 0.1, and the curve through x = 0, 25, 75, 100 is then at
        // 6.075 + 2.025 + 0.1 = 8.2. Equal steps of length are equal steps of t, not of distance.
        expectPoint(at(*path, L), 8.20000172f, 0);
    }
    // On the closed path a negative length and the full length both give the first point.
    for (const float L : {-10.0f, path->totalLength}) {
        SCOPED_TRACE(L);
        expectPoint(at(*path, L), 0, 0);
    }
}

TEST_F(BezierPathTest, ALoopWithoutLengthStaysAtTheEndOfItsLastSegment) {
    BezierPath* path = pathThrough({{5, 5}, {5, 5}});
    path->closeLoop();
    ASSERT_EQ(path->totalLength, 0.0f);
    // There is no length to wrap by, so the lookup settles on t = 1 of the last segment for each
    // of these values.
    for (const float L : {0.0f, 3.0f, -3.0f}) {
        float t = -1;
        EXPECT_EQ(path->findSegment(L, &t), path->lastSegment());
        EXPECT_EQ(t, 1.0f);
    }
    // Comparisons with NaN are false, and the lookup must still end on the path.
    path->totalLength = NAN;
    expectPoint(at(*path, 7), 5, 5);
}

TEST_F(BezierPathTest, RemovingAndFlatteningKeepTheChainAndTheTotal) {
    BezierPath* path = pathThrough({{0, 0}, {100, 50}});
    path->removeLastPoint();
    // Two points are the minimum, so the removal above leaves them alone.
    EXPECT_EQ(path->vertices.countChildren(), 2);
    path->addPoint(200, -50, 0);
    path->closeLoop();
    path->removeLastPoint();
    EXPECT_EQ(path->vertices.countChildren(), 2);
    // With the third point its two segments are gone as well. The path stays marked as looping,
    // and the total must equal the one segment left.
    ASSERT_EQ(segmentsOf(*path).size(), 1u);
    EXPECT_TRUE(path->bLooping);
    EXPECT_FLOAT_EQ(path->totalLength, segmentsOf(*path)[0]->length);

    path->flatten();
    // Flattening moves the last vertex from y = 50 to the first one's y = 0. The tangents become a
    // quarter of the new chord of 100.
    EXPECT_EQ(path->lastVertex()->vertex, V3(100, 0, 0));
    EXPECT_EQ(path->firstVertex()->tangent, V3(25, 0, 0));
    EXPECT_EQ(path->lastVertex()->tangent, V3(25, 0, 0));
    EXPECT_NEAR(path->totalLength, 100.0f, 1e-3f);
}

TEST_F(BezierPathTest, PickingFindsTheNearestVertexOrHandleWithinReach) {
    BezierPath* path = pathThrough({{0, 0}, {100, 0}, {100, 100}});
    EXPECT_EQ(path->findNearestVertex({90, 10, 0}), path->vertices.firstChild->next);
    // A handle lies at its vertex plus the tangent: the first is at (25, 0), about 5 from the
    // pointer, and the second at (125, 0).
    EXPECT_EQ(path->findNearestHandle({20, 1, 0}), path->firstVertex());
    EXPECT_EQ(path->findNearestHandle({125, 0, 0}), path->vertices.firstChild->next);
    EXPECT_EQ(path->findNearestVertex({20000, 0, 0}), nullptr);
}

TEST_F(BezierPathTest, EditorKeysBuildCloseTrimAndDragInThePathsFrame) {
    stage.enterEditMode();
    BezierPath* path = addPath(stage);
    // With the path at x = 100, a pointer at world x 200 must add the local point x = 100. The
    // drags below are converted the same way.
    path->setPosition(100, 0, 0);
    EXPECT_TRUE(editKey(*path, BezierPath::KEY_A, 0, {100, 0, 0}));
    EXPECT_TRUE(editKey(*path, BezierPath::KEY_A, 0, {200, 0, 0}));
    ASSERT_EQ(path->vertices.countChildren(), 2);
    expectPoint(path->lastVertex()->vertex, 100, 0);
    EXPECT_NEAR(path->totalLength, 100.0f, 1e-3f);
    editKey(*path, BezierPath::KEY_A, RyxInput::MODIFIERS_SHIFT, {300, 0, 0});
    EXPECT_EQ(path->vertices.countChildren(), 2);

    // The key counts as handled although a path of two points is not trimmed further.
    EXPECT_TRUE(editKey(*path, BezierPath::KEY_D, 0, {0, 0, 0}));
    EXPECT_EQ(path->vertices.countChildren(), 2);
    EXPECT_TRUE(editKey(*path, BezierPath::KEY_C, 0, {0, 0, 0}));
    EXPECT_TRUE(path->bLooping);
    EXPECT_EQ(segmentsOf(*path).size(), 2u);

    // World (205, 10) is local (105, 10), nearest to the last vertex, which moves there.
    EXPECT_TRUE(drag(*path, BezierPath::KEY_M, {205, 10, 0}));
    expectPoint(path->lastVertex()->vertex, 105, 10);
    // World (130, 5) is local (30, 5). The first vertex is at the origin, so its tangent becomes
    // that same vector.
    EXPECT_TRUE(drag(*path, BezierPath::KEY_N, {130, 5, 0}));
    expectPoint(path->firstVertex()->tangent, 30, 5);
    float total = 0;
    for (BezierSegment* segment : segmentsOf(*path)) {
        total += segment->length;
    }
    EXPECT_FLOAT_EQ(path->totalLength, total);

    editKey(*path, BezierPath::KEY_L, 0, {0, 0, 0});
    expectPoint(path->lastVertex()->vertex, 105, 0);
}

TEST_F(BezierPathTest, BoundsAndALevelRoundTrip) {
    std::vector<uint8_t> bytes;
    {
        WorldStage scene;
        BezierPath* path = addPath(scene);
        path->addPoint(-30, 40, 0);
        path->addPoint(10, 0, 0);
        path->closeLoop();
        path->netPostReplicateGlobal();
        // The radius is measured from the path's origin to the farthest vertex: (-30, 40) is 50
        // away.
        EXPECT_FLOAT_EQ(path->boundsRadius, 50.0f);
        bytes = scene.save();
    }
    WorldStage loaded(true);
    loaded.load(bytes);
    EXPECT_EQ(loaded.save(), bytes);
}

} // namespace
