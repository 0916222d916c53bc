/*
 * Covers the building, editing and drawing of a Hull and the geometry of its segments. The fixture
 * makes one owner at the origin, so hull coordinates equal world coordinates until a test moves or
 * scales it. Points are added directly or through key and pointer events sent to the hull, and the
 * tests then read joints, links, collision lengths, colours and counts. The direction in which
 * points are added matters, since it decides the side of the normals and whether corners are
 * convex.
 */
#include "input/RyxInput.h"
#include "support/FatalErrorCapture.h"
#include "support/TestKeys.h"
#include "support/WorldTest.h"

#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "object/Event.h"
#include "object/EventDispatcher.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/HullVertex.h"
#include "world/Terrain.h"
#include "world/ZynObject.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int KEY_D = 32;
constexpr int KEY_M = 50;

class HullTest : public WorldTest {
  protected:
    HullTest() {
        owner = stage.addObject({0, 0, 0});
        owner->createHull();
        owner->update();
        hull = owner->pHull;
    }

    // Points after the first also add a segment from the point before, so n points give an open
    // strip of n - 1 segments, as three points give two.
    void addPoints(const std::vector<std::pair<float, float>>& points) const {
        for (const auto& [x, y] : points) {
            hull->addHullPoint(x, y, 0, true);
        }
    }

    std::vector<HullSegment*> segments() const {
        std::vector<HullSegment*> list;
        for (int i = 0; i < hull->countSegments(); ++i) {
            list.push_back(hull->getSegment(i));
        }
        return list;
    }

    // A key of the hull's editing with the pointer at a world point.
    bool editKey(int code, int modifiers, V3 pointer) {
        releaseKeys();
        movePointer(*owner, pointer, pointer);
        pressKey(code, modifiers);
        return send(Event::KEY, hull);
    }

    WorldStage stage;
    ZynObject* owner = nullptr;
    Hull* hull = nullptr;
};

TEST_F(HullTest, ClockwiseSquareHasConvexJointsAndCounterClockwiseConcave) {
    // A segment running towards +x has its normal towards +y, so this order puts the normals on
    // the outside and makes the corners convex. The same points in reverse turn the normals
    // inwards.
    const std::vector<std::pair<float, float>> clockwise = {{-10, 10}, {10, 10}, {10, -10}, {-10, -10}};
    addPoints(clockwise);
    hull->closeLoop();
    ASSERT_EQ(hull->countSegments(), 4);
    for (HullSegment* segment : segments()) {
        EXPECT_EQ(segment->prevJoint, HullSegment::JOINT_CONVEX);
        EXPECT_EQ(segment->nextJoint, HullSegment::JOINT_CONVEX);
        EXPECT_FLOAT_EQ(segment->collisionLengthMin, 0.0f);
        // A segment with a following neighbour reaches 0.125 past its end: 20 + 0.125. Its start
        // is extended only at a concave joint, where the minimum becomes -0.125, as in the second
        // square.
        EXPECT_FLOAT_EQ(segment->collisionLengthMax, 20.125f);
    }
    // The radius is the distance from the hull's origin to the farthest corner: the root of 10 *
    // 10 + 10 * 10.
    EXPECT_FLOAT_EQ(hull->boundingRadius, std::sqrt(200.0f));

    ZynObject* other = stage.addObject({100, 0, 0});
    other->createHull();
    for (auto it = clockwise.rbegin(); it != clockwise.rend(); ++it) {
        other->pHull->addHullPoint(it->first, it->second, 0, true);
    }
    other->pHull->closeLoop();
    for (int i = 0; i < 4; ++i) {
        const HullSegment* segment = other->pHull->getSegment(i);
        EXPECT_EQ(segment->prevJoint, HullSegment::JOINT_CONCAVE);
        EXPECT_EQ(segment->nextJoint, HullSegment::JOINT_CONCAVE);
        EXPECT_FLOAT_EQ(segment->collisionLengthMin, -0.125f);
        EXPECT_FLOAT_EQ(segment->collisionLengthMax, 20.125f);
        EXPECT_FLOAT_EQ(segment->length, 20.0f);
    }
}

TEST_F(HullTest, StripEndsAndStraightJoints) {
    addPoints({{0, 0}, {10, 0}, {20, 0}});
    const std::vector<HullSegment*> list = segments();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->prevJoint, HullSegment::JOINT_NONE);
    // A straight joint counts as convex: the first segment's end gets the extra 0.125, while the
    // second one's start stays at 0. The open end of the strip has no joint, so its maximum is the
    // plain length, 10.
    EXPECT_EQ(list[0]->nextJoint, HullSegment::JOINT_CONVEX);
    EXPECT_EQ(list[1]->prevJoint, HullSegment::JOINT_CONVEX);
    EXPECT_EQ(list[1]->nextJoint, HullSegment::JOINT_NONE);
    EXPECT_FLOAT_EQ(list[0]->collisionLengthMin, 0.0f);
    EXPECT_FLOAT_EQ(list[0]->collisionLengthMax, 10.125f);
    EXPECT_FLOAT_EQ(list[1]->collisionLengthMin, 0.0f);
    EXPECT_FLOAT_EQ(list[1]->collisionLengthMax, 10.0f);
    EXPECT_FLOAT_EQ(list[0]->normal.y, 1.0f);
    // The direction of the normal is an angle in radians; straight along +y is half of pi.
    EXPECT_FLOAT_EQ(list[0]->normalDirection, 1.5707964f);
}

TEST_F(HullTest, ClosingLoops) {
    // With no points, and then with one, there is nothing to join, so closing leaves the hull
    // without segments.
    hull->closeLoop();
    hull->addHullPoint(0, 0, 0, true);
    hull->closeLoop();
    EXPECT_EQ(hull->countSegments(), 0);
    hull->addHullPoint(10, 0, 0, true);
    // Two points are enough for a loop: the closing segment runs back over the first one, and the
    // two are each other's neighbour on both sides.
    hull->closeLoop();
    const std::vector<HullSegment*> list = segments();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->nextSegment, list[1]);
    EXPECT_EQ(list[0]->prevSegment, list[1]);
    EXPECT_EQ(list[1]->nextSegment, list[0]);
    EXPECT_EQ(list[1]->prevSegment, list[0]);
    // Closing again still adds a segment, so the count goes from 2 to 3.
    hull->closeLoop();
    EXPECT_EQ(hull->countSegments(), 3);
}

TEST_F(HullTest, VertexIndicesClampBelowAndFailPastTheEnd) {
    addPoints({{1, 2}, {3, 4}});
    // A negative index is raised to 0 and gives the first vertex; an index equal to the count, 2
    // here, ends in a fatal error whose text holds the failed condition.
    EXPECT_FLOAT_EQ(hull->getVertex(-5)->vertex.x, 1.0f);
    EXPECT_FLOAT_EQ(hull->getVertex(1)->vertex.x, 3.0f);
    EXPECT_NE(fatalTextOf([&] { hull->getVertex(2); }).find(u"result != NULL"), std::u16string::npos);
}

TEST_F(HullTest, WorldAngleFollowsAMirroredOwner) {
    addPoints({{0, 0}, {10, 5}});
    HullSegment* segment = hull->getSegment(0);
    // The angle of (10, 5) is atan(0.5), about 0.4636.
    EXPECT_NEAR(segment->getWorldAngle(), 0.4636f, 1e-4f);
    owner->setScale(-1, 1, 1);
    // Mirroring x turns (10, 5) into (-10, 5), whose own angle would be about 2.678. The expected
    // result is that of the opposite direction, (10, -5).
    EXPECT_NEAR(segment->getWorldAngle(), -0.4636f, 1e-4f);
}

TEST_F(HullTest, EditorKeysAddJoinStartStripsAndChainByCreation) {
    stage.enterEditMode();
    EXPECT_TRUE(editKey(KEY_A, 0, {0, 0, 0}));
    EXPECT_EQ(hull->countVertices(), 1);
    EXPECT_EQ(hull->countSegments(), 0);
    EXPECT_TRUE(editKey(KEY_A, 0, {10, 0, 0}));
    EXPECT_EQ(hull->countSegments(), 1);
    // Shift adds the vertex without joining it to the last one: three vertices, but still one
    // segment. The next plain key continues from this new vertex.
    EXPECT_TRUE(editKey(KEY_A, RyxInput::MODIFIERS_SHIFT, {20, 10, 0}));
    EXPECT_EQ(hull->countVertices(), 3);
    EXPECT_EQ(hull->countSegments(), 1);
    EXPECT_TRUE(editKey(KEY_A, 0, {30, 10, 0}));
    ASSERT_EQ(hull->countSegments(), 2);
    HullSegment* first = hull->getSegment(0);
    HullSegment* second = hull->getSegment(1);
    // The two segments share no vertex, as one ends at x = 10 and the other starts at x = 20. They
    // are linked as neighbours because one was created after the other.
    EXPECT_EQ(first->nextSegment, second);
    EXPECT_EQ(second->prevSegment, first);
    EXPECT_FLOAT_EQ(second->getV1()->vertex.x, 20.0f);
    EXPECT_TRUE(editKey(KEY_C, 0, {0, 0, 0}));
    EXPECT_EQ(hull->countSegments(), 3);
}

TEST_F(HullTest, DeletingTheMiddleAndAnEndVertex) {
    stage.enterEditMode();
    addPoints({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    // The pointer only has to be near: (29, 1) is closest to the vertex at 30. Removing this end
    // takes one segment along, and the new last segment must lose its link and joint.
    EXPECT_TRUE(editKey(KEY_D, 0, {29, 1, 0}));
    ASSERT_EQ(hull->countSegments(), 2);
    EXPECT_EQ(hull->getSegment(1)->nextSegment, nullptr);
    EXPECT_EQ(hull->getSegment(1)->nextJoint, HullSegment::JOINT_NONE);
    // The middle one of the three remaining vertices belongs to both segments, so both go and no
    // new one bridges the gap. The vertices at 0 and 20 stay, which gives the radius of 20.
    EXPECT_TRUE(editKey(KEY_D, 0, {9, 0, 0}));
    EXPECT_EQ(hull->countSegments(), 0);
    EXPECT_EQ(hull->countVertices(), 2);
    EXPECT_FLOAT_EQ(hull->boundingRadius, 20.0f);
}

TEST_F(HullTest, HeldMMovesTheNearestVertexAndItsSegments) {
    stage.enterEditMode();
    addPoints({{0, 0}, {10, 0}, {20, 0}});
    releaseKeys();
    holdKey(KEY_M);
    // The vertex is placed at the new pointer position rather than shifted by the pointer's
    // movement of (1, 9), which would give y = 9 instead of 10.
    movePointer(*owner, {9, 1, 0}, {10, 10, 0});
    EXPECT_TRUE(send(Event::POINTER_MOVED, hull));
    EXPECT_FLOAT_EQ(hull->getVertex(1)->vertex.y, 10.0f);
    // Both segments at the moved vertex have to be recomputed: one now rises from 0 to 10, the
    // other falls from 10 to 0.
    EXPECT_FLOAT_EQ(hull->getSegment(0)->dV.y, 10.0f);
    EXPECT_FLOAT_EQ(hull->getSegment(1)->dV.y, -10.0f);
    EXPECT_EQ(hull->getSegment(0)->nextJoint, HullSegment::JOINT_CONVEX);
}

TEST_F(HullTest, TerrainHullRefusesPointEdits) {
    stage.enterEditMode();
    Terrain* terrain = stage.addTerrain(5, 100, {0, 0, 0});
    Hull* ground = terrain->pHull;
    for (int key : {KEY_A, KEY_C, KEY_D}) {
        releaseKeys();
        movePointer(*terrain, {0, 0, 0}, {0, 0, 0});
        pressKey(key);
        // A refused key has to come back as not handled, not merely leave the points alone.
        EXPECT_FALSE(send(Event::KEY, ground));
    }
    releaseKeys();
    holdKey(KEY_M);
    movePointer(*terrain, {0, 0, 0}, {0, 50, 0});
    EXPECT_FALSE(send(Event::POINTER_MOVED, ground));
    EXPECT_EQ(ground->countVertices(), 5);
    EXPECT_EQ(ground->countSegments(), 4);
    // The middle vertex keeps its height of 100; a drag that went through would have put it at the
    // pointer's 50.
    EXPECT_FLOAT_EQ(ground->getVertex(2)->vertex.y, 100.0f);
}

TEST_F(HullTest, OutlineDrawingColoursBySegment) {
    addPoints({{-10, 10}, {10, 10}, {10, -10}, {-10, -10}});
    hull->closeLoop();
    owner->setPosition(100, 0, 0);
    std::vector<Vertex> lines = hull->buildOutlineVertices();
    // Four vertices for each of the four segments: two for the segment's line, then two for the
    // tick along its normal. Segment i therefore starts at lines[4 * i].
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0].diffuse, Hull::COLOUR_CONVEX_END);
    EXPECT_EQ(lines[1].diffuse, Hull::COLOUR_CONVEX_END);
    EXPECT_EQ(lines[2].diffuse, 0xff404040u);
    // The vertices are in world space: -10 plus the owner's 100 gives 90. The tick starts at the
    // middle of the segment, x = 100, and ends 8 further along the normal, at y = 10 + 8.
    EXPECT_FLOAT_EQ(lines[0].x, 90.0f);
    EXPECT_FLOAT_EQ(lines[2].x, 100.0f);
    EXPECT_FLOAT_EQ(lines[3].y, 18.0f);
    // The right side is a wall: its normal tick is white.
    EXPECT_EQ(lines[6].diffuse, Hull::COLOUR_WALL_TICK);

    // The debug colours show only while the stamped frame equals the current one. The nextFrame
    // call below makes both stamps stale, so the later colours come from the joints and the hull's
    // settings.
    hull->getSegment(0)->debug_consideredFrame = (*engine)->frameCounter;
    hull->getSegment(1)->debug_collidedFrame = (*engine)->frameCounter;
    lines = hull->buildOutlineVertices();
    EXPECT_EQ(lines[0].diffuse, Hull::COLOUR_CONSIDERED);
    EXPECT_EQ(lines[4].diffuse, Hull::COLOUR_COLLIDED);
    nextFrame();
    hull->bHeroOnly = true;
    // The end of segment 0 has to stop being convex, or it would keep the convex colour seen above
    // in lines[1].
    hull->getSegment(0)->nextJoint = HullSegment::JOINT_CONCAVE;
    lines = hull->buildOutlineVertices();
    EXPECT_EQ(lines[1].diffuse, Hull::COLOUR_HERO_ONLY);
    hull->hullType = Hull::TYPE_CONTACT;
    lines = hull->buildOutlineVertices();
    // The start of segment 0 is still a convex joint, so lines[0] also shows that the contact
    // colour takes precedence over the convex one.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[static_cast<size_t>(i)].diffuse, Hull::COLOUR_CONTACT);
    }
}

TEST_F(HullTest, SegmentWithACutVertexKeepsItsGeometry) {
    addPoints({{0, 0}, {10, 0}});
    HullSegment* segment = hull->getSegment(0);
    // Destroying the vertex directly cuts the segment's link to it but leaves the segment in
    // place. updateGeometry must then keep the last known values instead of reading through the
    // missing end.
    hull->getVertex(1)->destroy();
    EXPECT_EQ(segment->getV2(), nullptr);
    segment->updateGeometry();
    EXPECT_FLOAT_EQ(segment->length, 10.0f);
    EXPECT_FLOAT_EQ(segment->getWorldAngle(), 0.0f);
}

TEST_F(HullTest, HullGoesWithItsOwner) {
    addPoints({{0, 0}, {10, 0}});
    owner->destroy();
    // The hull is only marked for deletion at this point, so it can still be read. Without an
    // owner there is no transform to draw with: the outline is empty and the world angle is 0.
    EXPECT_TRUE(hull->bPendingDelete);
    EXPECT_EQ(hull->getOwner(), nullptr);
    EXPECT_TRUE(hull->buildOutlineVertices().empty());
    EXPECT_FLOAT_EQ(hull->getSegment(0)->getWorldAngle(), 0.0f);
}

} // namespace
