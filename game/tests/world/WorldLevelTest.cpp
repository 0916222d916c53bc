/*
 * Saves a level from one stage and loads it into another, then checks what survives: the bytes,
 * the draw order, out-of-range strip columns, stored segment geometry and the links between
 * objects. The saving stage lives in an inner block and is gone before loading starts, so just the
 * byte vector, and in one test the draw order, cross over. Objects in the loaded stage are found
 * again by class in the controller's lists, because pointers from the first stage mean nothing
 * there.
 */
#include "support/WorldTest.h"

#include "level/GameController.h"
#include "level/MyRootObject.h"
#include "object/ChildIterator.h"
#include "world/Area.h"
#include "world/EditorProxy.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/HullVertex.h"
#include "world/Terrain.h"
#include "world/TerrainDeco.h"
#include "world/TerrainSkin.h"

#include <map>
#include <set>

namespace {

class WorldLevelTest : public WorldTest {};

// Copies the children into a vector, so callers can count them or walk them without holding an
// iterator on the list.
std::vector<RyxBase*> levelChildrenOf(RyxBase* list) {
    std::vector<RyxBase*> children;
    for (ChildIterator it(list, 0); !it.bDone; it.next()) {
        children.push_back(static_cast<RyxBase*>(it.current));
    }
    return children;
}

// Matches the exact class, not derived ones: asking for ZynObject passes over a Terrain or
// TerrainDeco in the same list. Gives null when the list has none.
template <class T> T* firstOfClass(RyxBase* list) {
    for (RyxBase* child : levelChildrenOf(list)) {
        if (child->getClass() == &T::classRecord) {
            return static_cast<T*>(child);
        }
    }
    return nullptr;
}

} // namespace

TEST_F(WorldLevelTest, LevelOfEveryClassLoadsBackUnchanged) {
    std::vector<uint8_t> bytes;
    std::vector<int32_t> order;
    {
        WorldStage stage;
        stage.buildWorldLevel();
        // A plain level object and a reordered draw list travel too.
        stage.addObject({-50, 20, 0});
        auto* plain = new EditorObject;
        stage.server->registerObject(plain, 0);
        plain->construct();
        plain->rpcNetPostReplicate();
        stage.controller()->objectList->rpcAddChild(plain);
        // Changes the draw order, so that the order compared later is not simply the one in which
        // the objects were added.
        firstOfClass<Area>(stage.controller()->dangerAreaList)->sendBelow(nullptr);
        order = stage.drawOrder();
        bytes = stage.save();
    }
    WorldStage loaded(true);
    loaded.load(bytes);
    EXPECT_EQ(loaded.save(), bytes);
    EXPECT_EQ(loaded.drawOrder(), order);
    // Two empty orders would also compare equal; the size shows that there was something to
    // compare.
    ASSERT_EQ(order.size(), 6u);
}

TEST_F(WorldLevelTest, AStripOfColumnsOutsideTheLimitIsMadeOfColumnsWithinIt) {
    const struct {
        int32_t stored;
        // Each column has two vertices. Twice (1 << 30) + 1 is 2^31 + 2, too large for an int32_t,
        // so the count must be limited before it is doubled. The limit of 16384 columns gives
        // 32768 vertices, -5 gives none and 7 gives 14.
        int vertices;
    } rows[] = {{(1 << 30) + 1, 2 * 16384}, {100000000, 2 * 16384}, {-5, 0}, {7, 14}};
    for (const auto& row : rows) {
        std::vector<uint8_t> bytes;
        {
            WorldStage stage;
            Terrain* ground = stage.addTerrain(5, 100, {0, 0, 0});
            // Set after the strip has been built, so the out-of-range count first shapes a mesh in
            // the loaded stage.
            stage.addStrip(ground, u"terrain-dirt:0", 5, 0x185)->skinSegments = row.stored;
            bytes = stage.save();
        }
        WorldStage loaded(true);
        loaded.load(bytes);
        auto* strip = firstOfClass<TerrainDeco>(loaded.controller()->objectList);
        ASSERT_NE(strip, nullptr);
        // The field keeps the stored number; the limit affects the mesh alone.
        EXPECT_EQ(strip->skinSegments, row.stored);
        EXPECT_EQ(strip->getTerrainSkin()->vertexBuffer.vertices, row.vertices) << row.stored;
    }
}

TEST_F(WorldLevelTest, StoredSegmentGeometryIsKeptAndEachHullIsFiledOnce) {
    std::vector<uint8_t> bytes;
    {
        WorldStage stage;
        stage.buildWorldLevel();
        ZynObject* block = firstOfClass<ZynObject>(stage.controller()->objectList);
        // A length that does not agree with the segment's end points. If loading worked it out
        // again from the vertices, the 99 would be lost.
        block->pHull->getSegment(1)->length = 99.0f;
        bytes = stage.save();
    }
    WorldStage loaded(true);
    loaded.load(bytes);
    GameController* GC = loaded.controller();
    ZynObject* block = firstOfClass<ZynObject>(GC->objectList);
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->pHull, nullptr);
    EXPECT_FLOAT_EQ(block->pHull->getSegment(1)->length, 99.0f);
    EXPECT_FLOAT_EQ(block->pHull->getSegment(0)->length, 20.0f);
    // The inverse transform must be ready straight after loading, with no update in between.
    EXPECT_TRUE(block->bHasInvXform);
    const std::vector<RyxBase*> hulls = levelChildrenOf(GC->hullList);
    EXPECT_EQ(hulls.size(), 2u);
    // A set drops repeats, so equal sizes mean that no hull is in the list twice.
    EXPECT_EQ(std::set<RyxBase*>(hulls.begin(), hulls.end()).size(), hulls.size());
    Terrain* terrain = firstOfClass<Terrain>(GC->objectList);
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->pHull->parent, GC->hullList);
    EXPECT_EQ(block->pHull->parent, GC->hullList);
    TerrainDeco* strip = firstOfClass<TerrainDeco>(GC->objectList);
    ASSERT_NE(strip, nullptr);
    // The strip's link must lead to the terrain of the loaded stage, the one found in its own
    // object list.
    EXPECT_EQ(strip->getTerrain(), terrain);
    EXPECT_TRUE(strip->getTerrainSkin()->hasMesh());
    Area* area = firstOfClass<Area>(GC->dangerAreaList);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->pLevelList, GC->dangerAreaList);
    EXPECT_EQ(terrain->pLevelList, GC->objectList);
}
