/*
 * Checks how an Xsect moves a point from a to b through a scene of hulls, with small outlines
 * whose results can be worked out by hand. A query first gathers its candidates, then alternates
 * checkHits, which finds the next hit, with handleHit, which applies a response and sets a new
 * destination. The run helper drives that loop with a policy that picks the responses, and records
 * what happened so that a test can look at it after the query has ended. Further tests cover
 * moving hulls, the iteration limit, the state dump and fatal misuse.
 */
#include "support/FatalErrorCapture.h"
#include "support/TestTolerances.h"
#include "support/WorldTest.h"

#include "core/Console.h"
#include "core/Ryx.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/Terrain.h"
#include "world/Xsect.h"
#include "world/ZynObject.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The steepest slope, 45 degrees, on which the walker's still feet stop instead of sliding.
constexpr float QUARTER_PI = 0.785398163f;
// Without the contact flag, contact strips are left out while candidates are gathered, so the
// policy would not get to see them.
constexpr uint32_t WALKER_FLAGS = Xsect::FLAG_HERO | Xsect::FLAG_CONTACT_HULLS;

using Points = std::vector<std::pair<float, float>>;
using Policy = std::function<int(Xsect&)>;

// One turn of the loop: segment, contact and bPhase2 tell what was hit, while dest is where the
// path leads once the response has been applied.
struct Hit {
    HullSegment* segment;
    V3 contact;
    int response;
    V3 dest;
    bool bPhase2;
};

// The final state of a query. With no hits, dest is the requested end of the path.
struct Outcome {
    std::vector<Hit> hits;
    V3 dest;
    V3 direction;
    bool bBlocked = false;
    int iterations = 0;
    int candidates = 0;
};

// The same responses in turn; the last one repeats.
Policy responses(std::vector<int> list) {
    // The counter lives in the closure and is held at the last index, so a list of two gives
    // first, second, second and so on. The list must hold at least one response, since size() - 1
    // would wrap round on an empty one.
    return [list, next = size_t{0}](Xsect&) mutable { return list[std::min(next++, list.size() - 1)]; };
}

// The hero's: contact strips pass, walls and moving feet slide, still feet stop.
Policy walker(float horizontalSpeed) {
    return [horizontalSpeed](Xsect& query) {
        HullSegment* segment = query.final_hs;
        if (segment->pHull->hullType == Hull::TYPE_CONTACT) {
            return int(XSECT_PASS);
        }
        // On a flat floor with zero speed the angle is 0 and the answer is stop; on an upright
        // wall it is about 1.57 either way round, so even a still walker slides. The absolute
        // value makes the direction in which the segment was drawn irrelevant.
        const bool bSlide = horizontalSpeed != 0.0f || std::fabs(segment->getWorldAngle()) > QUARTER_PI;
        return int(bSlide ? XSECT_SLIDE : XSECT_STOP);
    };
}

void expectPointNear(V3 actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, TOLERANCE);
    EXPECT_NEAR(actual.y, y, TOLERANCE);
}

class XsectTest : public WorldTest {
  protected:
    // An object at the origin whose hull runs through the points.
    ZynObject* addOutline(const Points& points, bool bClosed, int hullType = Hull::TYPE_SOLID) {
        // With the owner at the origin, the points given are also world coordinates until a test
        // moves it.
        ZynObject* owner = stage.addObject({0, 0, 0});
        owner->createHull();
        owner->update();
        for (const auto& [x, y] : points) {
            owner->pHull->addHullPoint(x, y, 0, true);
        }
        if (bClosed) {
            owner->pHull->closeLoop();
        }
        owner->pHull->hullType = hullType;
        return owner;
    }

    // The clockwise box (L,B),(L,T),(R,T),(R,B).
    ZynObject* addBox(float left, float bottom, float right, float top) {
        return addOutline({{left, bottom}, {left, top}, {right, top}, {right, bottom}}, true);
    }

    // One query from a to b; the scene was built in an earlier frame unless an object moved since.
    Outcome run(V3 a, V3 b, uint32_t flags, Policy policy) {
        Outcome outcome;
        Xsect query(a.x, a.y, a.z, b.x, b.y, b.z, flags);
        // Gathering has to come before the first checkHits, which searches the gathered
        // candidates. They are counted here, before any response is applied.
        query.gatherHulls();
        outcome.candidates = query.candidates.countChildren();
        outcome.dest = b;
        while (query.checkHits()) {
            // Contact and phase are read before handleHit, so they describe the hit as it was
            // found and not what the response made of it.
            const V3 contact = query.final_hs->pXWorld;
            const int response = policy(query);
            const bool bPhase2 = query.bPhase2Solution;
            query.handleHit(response);
            outcome.hits.push_back({query.final_hs, contact, response, query.destWorld, bPhase2});
            outcome.dest = query.destWorld;
        }
        outcome.direction = query.direction;
        outcome.bBlocked = query.bBlocked;
        outcome.iterations = query.iteration;
        return outcome;
    }

    Outcome stopAt(V3 a, V3 b) { return run(a, b, 0, responses({XSECT_STOP})); }

    WorldStage stage;
};

// A start slightly behind the line still counts as touching it: a depth of 0.125 is accepted and
// 0.2 is not. The path from (0,-0.1) leads further down and does not cross y = 0, so the contact
// is the foot of the start on the line, (0,0). Stopping there leaves no direction.
TEST_F(XsectTest, StartOnOrJustBehindTheLineMeetsItAtTheFoot) {
    addOutline({{-100, 0}, {100, 0}}, false);
    nextFrame();
    struct Case {
        float startY;
        bool bHit;
    };
    for (const Case& c : {Case{-0.1f, true}, Case{-0.125f, true}, Case{-0.2f, false}, Case{0.0f, true}}) {
        SCOPED_TRACE(c.startY);
        const Outcome outcome = stopAt({0, c.startY, 0}, {10, -5, 0});
        ASSERT_EQ(outcome.hits.size(), c.bHit ? 1u : 0u);
        if (c.bHit) {
            expectPointNear(outcome.hits[0].contact, 0, 0);
            expectPointNear(outcome.dest, 0, 0);
            expectPointNear(outcome.direction, 0, 0);
        }
    }
}

TEST_F(XsectTest, SlideFollowsTheFloorToTheFootOfTheEnd) {
    addOutline({{-100, 0}, {100, 0}}, false);
    nextFrame();
    // The path meets the floor halfway, at (15,0), with (15,-10) still to go. Sliding keeps the
    // part along the floor, 15, which ends at (30,0).
    const Outcome outcome = run({0, 10, 0}, {30, -10, 0}, 0, responses({XSECT_SLIDE}));
    ASSERT_EQ(outcome.hits.size(), 1u);
    expectPointNear(outcome.hits[0].contact, 15, 0);
    expectPointNear(outcome.dest, 30, 0);
    expectPointNear(outcome.direction, 1, 0);
    EXPECT_FALSE(outcome.bBlocked);
}

// The range of a segment is half open, so at a joint in a floor a vertical path belongs to the
// segment that starts there and is not counted twice.
TEST_F(XsectTest, CollisionRangeIncludesTheStartAndExcludesTheEnd) {
    addOutline({{0, 0}, {10, 0}}, false);
    nextFrame();
    for (const auto& [x, bHit] :
         std::vector<std::pair<float, bool>>{{0.0f, true}, {9.99f, true}, {10.0f, false}}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(stopAt({x, 10, 0}, {x, -10, 0}).hits.size(), bHit ? 1u : 0u);
    }
}

TEST_F(XsectTest, OnlyTheNearestCrossingOfAHullCounts) {
    // The path down x = 0 crosses this Z shape at y = 10, 5 and 0. The crossing at 10 is the
    // nearest and the one reported.
    addOutline({{-10, 0}, {10, 0}, {-10, 10}, {10, 10}}, false);
    nextFrame();
    const Outcome outcome = stopAt({0, 20, 0}, {0, -5, 0});
    ASSERT_EQ(outcome.hits.size(), 1u);
    expectPointNear(outcome.hits[0].contact, 0, 10);
}

TEST_F(XsectTest, ReflectsBetweenFloorAndCeilingThenASecondSlideOnOneSegmentBlocks) {
    addOutline({{-100, 0}, {100, 0}}, false);
    // The ceiling is drawn from right to left because the solid side depends on the drawing
    // direction: left to right faces up, right to left faces down.
    addOutline({{100, 10}, {-100, 10}}, false);
    nextFrame();
    // The path from y = 5 to -30 is mirrored at the floor to 30, then at the ceiling to 10 - 20 =
    // -10. The third hit is the floor again; nothing of the vertical remainder runs along it, so
    // the slide ends at (0,0), and meeting the same segment twice marks the path as blocked.
    const Outcome outcome =
        run({0, 5, 0}, {0, -30, 0}, 0, responses({XSECT_REFLECT, XSECT_REFLECT, XSECT_SLIDE}));
    ASSERT_EQ(outcome.hits.size(), 3u);
    expectPointNear(outcome.hits[0].dest, 0, 30);
    expectPointNear(outcome.hits[1].dest, 0, -10);
    expectPointNear(outcome.hits[2].contact, 0, 0);
    expectPointNear(outcome.dest, 0, 0);
    EXPECT_EQ(outcome.hits[0].segment, outcome.hits[2].segment);
    EXPECT_TRUE(outcome.bBlocked);
}

TEST_F(XsectTest, ReflectMirrorsTheRestOfThePathInTheLine) {
    addBox(-50, 0, 50, 100);
    nextFrame();
    // The path falls 40 while moving 10 across. It meets the top at y = 100 after three quarters,
    // at x = 17.5, leaving (2.5,-10). Mirrored to (2.5,10) that ends at (20,110), and its
    // direction is (1,4) divided by the root of 17.
    const Outcome outcome = run({10, 130, 0}, {20, 90, 0}, 0, responses({XSECT_REFLECT}));
    ASSERT_EQ(outcome.hits.size(), 1u);
    expectPointNear(outcome.hits[0].contact, 17.5f, 100);
    expectPointNear(outcome.dest, 20, 110);
    const float unit = 1.0f / std::sqrt(1.0f + 16.0f);
    expectPointNear(outcome.direction, unit, 4 * unit);
}

TEST_F(XsectTest, AHullMovedThisFrameSweepsAStillMover) {
    ZynObject* box = addBox(-20, -10, 20, 0);
    nextFrame();
    EXPECT_TRUE(stopAt({5, 1, 0}, {5, 1, 0}).hits.empty());
    // The top edge rises from y = 0 to 3 within the frame and passes the point at y = 1, which has
    // no path of its own. The hit carries the point up to the edge's new height.
    box->setPosition(0, 3, 0);
    const Outcome outcome = stopAt({5, 1, 0}, {5, 1, 0});
    ASSERT_EQ(outcome.hits.size(), 1u);
    expectPointNear(outcome.dest, 5, 3);
}

TEST_F(XsectTest, APinchedMoverSettlesOnTheWallWhereTheMovingOutlineCrossesIt) {
    // Both building orders are tried, each in a stage of its own, because the answer must not
    // depend on which hull stands first in the list.
    for (const bool bWallFirst : {true, false}) {
        SCOPED_TRACE(bWallFirst);
        WorldStage scene;
        auto addWall = [&] {
            ZynObject* wall = scene.addObject({0, 0, 0});
            wall->createHull();
            wall->update();
            wall->pHull->addHullPoint(0, 50, 0, true);
            wall->pHull->addHullPoint(0, -50, 0, true);
            return wall;
        };
        auto addPlatform = [&] {
            ZynObject* platform = scene.addObject({3, 0, 0});
            platform->createHull();
            platform->update();
            for (const auto& [x, y] : Points{{0, -10}, {0, 10}, {4, 10}, {4, -10}}) {
                platform->pHull->addHullPoint(x, y, 0, true);
            }
            platform->pHull->closeLoop();
            return platform;
        };
        ZynObject* wall = bWallFirst ? addWall() : nullptr;
        ZynObject* platform = addPlatform();
        if (!wall) {
            wall = addWall();
        }
        nextFrame();
        // The platform's left side sweeps from x = 3 to -1 over the point at x = 2 and would push
        // it through the wall at x = 0. The point has to end where neither hull is violated: on
        // the wall at the height of the platform's top edge, (0,10), with the path blocked.
        platform->setPosition(-1, 0, 0);
        const Outcome outcome = run({2, 2, 0}, {2, 2, 0}, 0, responses({XSECT_SLIDE}));
        ASSERT_EQ(outcome.hits.size(), 1u);
        EXPECT_EQ(outcome.hits[0].segment->pHull, wall->pHull);
        EXPECT_TRUE(outcome.hits[0].bPhase2);
        expectPointNear(outcome.dest, 0, 10);
        EXPECT_TRUE(outcome.bBlocked);
    }
}

TEST_F(XsectTest, TheWalkerPassesContactStripsWhichFallersNeverSee) {
    ZynObject* ground = addOutline({{-100, 0}, {100, 0}}, false);
    ZynObject* strip = addOutline({{-50, 10}, {50, 10}}, false, Hull::TYPE_CONTACT);
    nextFrame();
    const Outcome walk = run({0, 20, 0}, {0, -10, 0}, WALKER_FLAGS, walker(0.0f));
    ASSERT_EQ(walk.hits.size(), 2u);
    EXPECT_EQ(walk.hits[0].segment->pHull, strip->pHull);
    EXPECT_EQ(walk.hits[0].response, XSECT_PASS);
    expectPointNear(walk.hits[0].contact, 0, 10);
    EXPECT_EQ(walk.hits[1].segment->pHull, ground->pHull);
    EXPECT_EQ(walk.hits[1].response, XSECT_STOP);
    expectPointNear(walk.dest, 0, 0);

    // One candidate shows that the strip is already dropped during gathering, not merely passed
    // over when hits are checked.
    const Outcome fall = run({0, 20, 0}, {0, -10, 0}, 0, responses({XSECT_STOP}));
    EXPECT_EQ(fall.candidates, 1);
    ASSERT_EQ(fall.hits.size(), 1u);
    EXPECT_EQ(fall.hits[0].segment->pHull, ground->pHull);
}

TEST_F(XsectTest, TheIterationLimitWarnsOnceAndKeepsTheLastResponse) {
    addBox(-10, -10, 0, 10);
    addBox(1, -10, 11, 10);
    nextFrame();
    (*engine)->pConsole = std::make_unique<Console>();
    const Console& console = *(*engine)->pConsole;
    // Remembering the length of the history limits the count to warnings that this query adds.
    const size_t before = console.history.size();
    // The gap between the boxes is 1 wide. The first hit uses 0.5 of the 150 units and the next
    // hundred use 1 each, so 49.5 remain at hit 101, which is at x = 1. Its reflection leads to 1
    // - 49.5 = -48.5, beyond the left wall, because no further hit is looked for.
    const Outcome outcome = run({0.5f, 0, 0}, {150.5f, 0, 0}, 0, responses({XSECT_REFLECT}));
    EXPECT_EQ(outcome.hits.size(), 101u);
    const auto warnings = std::count(console.history.begin() + long(before), console.history.end(),
                                     u"WARNING: Iterations exceeded maximum!");
    EXPECT_EQ(warnings, 1);
    expectPointNear(outcome.dest, -48.5f, 0);
}

TEST_F(XsectTest, TerrainGivesOnlyTheColumnsUnderTheSweptRange) {
    stage.addTerrain(512, 16, {0, 0, 0});
    nextFrame();
    const Outcome outcome = stopAt({0, 1000, 0}, {0, 0, 0});
    // The count is pinned as well as the landing point, since a wider or narrower choice of
    // columns could still give the same landing.
    EXPECT_EQ(outcome.candidates, 129);
    ASSERT_EQ(outcome.hits.size(), 1u);
    EXPECT_NEAR(outcome.dest.x, 0.0f, 1e-3f);
    EXPECT_NEAR(outcome.dest.y, 100.0057f, 1e-3f);
}

TEST_F(XsectTest, AnEvenlySpacedHullOfAnotherOwnerIsTakenWhole) {
    ZynObject* strip = addOutline({{-100, 0}, {0, 0}, {100, 0}}, false);
    // Even spacing alone must not lead to a choice by column: x = 50 lies over the second segment,
    // yet both are candidates because the owner is not a terrain.
    strip->pHull->bEvenlySpaced = true;
    nextFrame();
    const Outcome outcome = stopAt({50, 10, 0}, {50, -10, 0});
    EXPECT_EQ(outcome.candidates, 2);
    ASSERT_EQ(outcome.hits.size(), 1u);
    expectPointNear(outcome.dest, 50, 0);
}

TEST_F(XsectTest, TheStateDumpLogsTheQueryThenEveryCandidate) {
    addOutline({{-100, 0}, {100, 0}}, false);
    nextFrame();
    Xsect query(0, 10, 0, 0, -10, 0, Xsect::FLAG_HERO);
    query.gatherHulls();
    // The dump shows results of a search, such as iteration=1 and the contact point, so a hit has
    // to be found first.
    ASSERT_TRUE(query.checkHits());
    query.dumpXsectState();
    const std::string log = readWholeFile(folder.file("world.log"));
    const std::string prefix = "Xsect::dumpXsectState(): ";
    const int serial = query.final_hs->serialNumber;
    size_t at = 0;
    for (const std::string& line :
         {"Dumping state for frame " + std::to_string((*engine)->frameCounter) + "...",
          std::string("flags=00000001"), std::string("iteration=1"),
          std::string("p1World=(0.000000,10.000000)"), std::string("p2World=(0.000000,-10.000000)"),
          std::string("numPotentialSolutions=1"), "HullSegment " + std::to_string(serial) + ":",
          std::string("\t v1=(-100.000000,0.000000)"), std::string("\t v2=(100.000000,0.000000)"),
          std::string("\t wasPotentialSolutionInIteration=1"), std::string("\t ignoreInIteration=2"),
          std::string("\t dot1=10.000000"), std::string("\t bDot2Pass=1"),
          std::string("\t pXWorld=(0.000000,0.000000)"), std::string("\t pXdotAlong=100.000000"),
          std::string("Done.")}) {
        // Each search begins where the last line was found, so the lines must come in this order,
        // though others may stand between them.
        const size_t found = log.find(prefix + line + "\r\n", at);
        ASSERT_NE(found, std::string::npos) << line << " after byte " << at << " of\n" << log;
        at = found;
    }
}

TEST_F(XsectTest, MisuseIsFatal) {
    addOutline({{-100, 0}, {100, 0}}, false);
    nextFrame();
    // The cases are a second query while one is alive, a response before any hit was found, and a
    // response value that handleHit does not know.
    EXPECT_NE(fatalTextOf([] {
                  Xsect first(0, 0, 0, 0, 0, 0, 0);
                  Xsect second(0, 0, 0, 0, 0, 0, 0);
              }).find(u"!bQueryAlive"),
              std::u16string::npos);
    EXPECT_NE(fatalTextOf([] {
                  Xsect query(0, 10, 0, 0, -10, 0, 0);
                  query.handleHit(XSECT_STOP);
              }).find(u"best_hs != NULL"),
              std::u16string::npos);
    const std::u16string unhandled = fatalTextOf([] {
        Xsect query(0, 10, 0, 0, -10, 0, 0);
        query.gatherHulls();
        ASSERT_TRUE(query.checkHits());
        query.handleHit(7);
    });
    EXPECT_NE(unhandled.find(u"Unhandled response."), std::u16string::npos);
    EXPECT_NE(unhandled.find(u"Xsect::handleHit"), std::u16string::npos);
}

} // namespace
