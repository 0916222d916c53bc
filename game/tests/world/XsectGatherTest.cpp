/*
 * Builds a random scene of a terrain and forty boxes, then sends many short paths through it and
 * collects the hull segments near each path in two ways: by gatherHulls, and by a plain walk of
 * the controller's hullList. The results are compared as vectors of pointers, so a wrong order
 * fails just as a wrong set does. Between rounds the scene is changed in ways that could leave an
 * index out of date. A second test checks that finding a segment by its position follows edits of
 * the segment list.
 */
#include "support/WorldTest.h"

#include "core/Ryx.h"
#include "level/GameController.h"
#include "object/ObjectList.h"
#include "util/Random.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/Terrain.h"
#include "world/Xsect.h"
#include "world/ZynObject.h"

#include <functional>
#include <vector>

namespace {

using Candidates = std::vector<HullSegment*>;

// The nodes of the candidate list are ObjectList entries, so the segment is reached through the
// entry's owner. Copying the pointers out lets the query end before two results are compared.
Candidates candidatesOf(const Xsect& query) {
    Candidates segments;
    for (BasicLink* node = query.candidates.firstChild; node; node = node->next) {
        segments.push_back(static_cast<HullSegment*>(static_cast<ObjectList*>(node)->owner));
    }
    return segments;
}

// Gathering through the hull index must give what handing every hull of the list to considerHull
// gives, in the same order, whatever changed in the level between two queries.
class XsectGatherTest : public WorldTest {
  protected:
    XsectGatherTest() {
        terrain = stage.addTerrain(128, 16, {0, 0, 0});
        for (int i = 0; i < 40; ++i) {
            boxes.push_back(addBox({uniform(-900, 900), uniform(-100, 300), 0}, uniform(5, 40)));
        }
        nextFrame();
    }

    // Scales a random fraction to the range: 0.25 between -900 and 900 gives -900 + 0.25 * 1800 =
    // -450.
    float uniform(float low, float high) const {
        return low + static_cast<float>(randomFraction()) * (high - low);
    }

    ZynObject* addBox(V3 centre, float half) {
        ZynObject* box = stage.addObject(centre);
        box->createHull();
        box->update();
        box->pHull->addHullPoint(-half, -half, 0, true);
        box->pHull->addHullPoint(-half, half, 0, true);
        box->pHull->addHullPoint(half, half, 0, true);
        box->pHull->addHullPoint(half, -half, 0, true);
        box->pHull->closeLoop();
        return box;
    }

    static Candidates gathered(V3 a, V3 b, uint32_t flags) {
        Xsect query(a.x, a.y, a.z, b.x, b.y, b.z, flags);
        query.gatherHulls();
        return candidatesOf(query);
    }

    Candidates everyHullConsidered(V3 a, V3 b, uint32_t flags) const {
        Xsect query(a.x, a.y, a.z, b.x, b.y, b.z, flags);
        for (BasicLink* node = stage.controller()->hullList->firstChild; node; node = node->next) {
            query.considerHull(static_cast<Hull*>(node));
        }
        return candidatesOf(query);
    }

    // Paths from points over the whole scene and from every box; returns how many met any candidate.
    int expectSameGathering(const char* after) {
        int met = 0;
        const int scattered = 300;
        for (int i = 0; i < scattered + static_cast<int>(boxes.size()); ++i) {
            // The first 300 paths start at random points and the rest at the boxes, so path 300
            // starts at boxes[0]. A box that has lost its hull still serves as a start, because
            // its position remains.
            const V3 a = i < scattered ? V3{uniform(-1000, 1000), uniform(-150, 350), 0}
                                       : boxes[i - scattered]->position;
            const V3 b = a + V3{uniform(-40, 40), uniform(-40, 40), 0};
            // Goes through the four combinations of the two lowest flag bits, so hulls that depend
            // on them are compared both ways.
            const uint32_t flags = i % 4;
            // The two queries run one after the other, each inside its own function, because a
            // second Xsect must not be made while another is alive.
            const Candidates expected = everyHullConsidered(a, b, flags);
            EXPECT_EQ(gathered(a, b, flags), expected) << after << ", path " << i;
            met += expected.empty() ? 0 : 1;
        }
        return met;
    }

    WorldStage stage;
    Terrain* terrain = nullptr;
    std::vector<ZynObject*> boxes;
};

TEST_F(XsectGatherTest, ChangesBetweenQueriesAreSeenByTheNextGathering) {
    // Of the 340 paths more than 100 must meet something; otherwise the comparison could pass on
    // empty lists alone.
    EXPECT_GT(expectSameGathering("a new level"), 100);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"boxes moved", [&] {
             for (size_t i = 0; i < boxes.size(); i += 3) {
                 boxes[i]->setPosition(uniform(-900, 900), uniform(-100, 300), 0);
             }
         }},
        {"boxes moved in this frame",
         [&] {
             // Starting the frame inside the change puts these moves in the same frame as the
             // queries that follow, so the hulls are tested while they count as moving.
             nextFrame();
             boxes[1]->setPosition(boxes[1]->position.x + 60, boxes[1]->position.y, 0);
             boxes[2]->setPosition(boxes[2]->position.x, boxes[2]->position.y - 80, 0);
         }},
        {"boxes scaled and mirrored", [&] {
             boxes[4]->setScale(3, 3, 1);
             boxes[5]->setScale(-2, -2, 1);
         }},
        {"an outline grown", [&] { boxes[6]->pHull->addHullPoint(150, 150, 0, true); }},
        {"boxes added", [&] {
             for (int i = 0; i < 5; ++i) {
                 boxes.push_back(addBox({uniform(-900, 900), uniform(-100, 300), 0}, uniform(5, 40)));
             }
         }},
        {"boxes removed", [&] {
             boxes[7]->deleteHull();
             boxes[8]->pHull->destroy();
             boxes[8]->pHull = nullptr;
         }},
        {"a hull given to another owner", [&] { boxes[9]->pHull->pRef.link(boxes[10]); }},
        {"a hull moved to the end of the list", [&] {
             Hull* hull = boxes[11]->pHull;
             RyxBase* list = stage.controller()->hullList;
             // Taking the hull out and adding it again leaves the same set of hulls in a new
             // order, which the expected list follows.
             list->removeChild(hull);
             list->addChild(hull);
         }},
        {"hero-only and contact hulls", [&] {
             boxes[12]->pHull->bHeroOnly = true;
             boxes[13]->pHull->hullType = Hull::TYPE_CONTACT;
         }},
        {"a terrain segment removed", [&] { terrain->pHull->getSegment(60)->destroy(); }},
        {"the terrain moved", [&] { terrain->setPosition(-300, 20, 0); }},
    };
    // The changes add up: each one works on the scene left by those before it, so their order
    // matters.
    for (const auto& [name, change] : changes) {
        change();
        expectSameGathering(name);
    }
}

TEST_F(XsectGatherTest, SegmentEntriesFollowTheListAfterChanges) {
    Hull* hull = boxes[0]->pHull;
    HullSegment* second = hull->getSegment(1);
    EXPECT_EQ(hull->segmentEntryAt(1), second);
    EXPECT_EQ(hull->segmentEntryAt(4), nullptr);
    EXPECT_EQ(hull->segmentEntryAt(-1), nullptr);
    // Removing the second of four segments moves the later ones down, so index 1 must now give the
    // former third. Putting it back at the front makes it index 0 and index 3 the last again.
    hull->segments.removeChild(second);
    EXPECT_EQ(hull->segmentEntryAt(1), hull->segments.firstChild->next);
    hull->segments.insertBefore(second, hull->segments.firstChild);
    EXPECT_EQ(hull->getSegment(0), second);
    EXPECT_EQ(hull->segmentEntryAt(3), hull->segments.lastChild);
}

} // namespace
