#include "support/WorldTest.h"

#include "input/RyxInput.h"
#include "object/Event.h"
#include "support/TestKeys.h"
#include "world/EditorProxy.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/HullVertex.h"
#include "world/Terrain.h"

#include <cmath>

namespace {

constexpr int KEY_S = 31;

class TerrainTest : public WorldTest {
  protected:
    std::vector<float> row(const Terrain& terrain, int r) const {
        return {terrain.heights[r], terrain.heights[r] + terrain.segments};
    }

    WorldStage stage;
};

TEST_F(TerrainTest, ConstructBuildsAValleyWithItsOutline) {
    Terrain* terrain = stage.addTerrain(5, 100, {0, 0, 0});
    const std::vector<float> expected = {700, 400, 100, 400, 700};
    const std::vector<float> top = row(*terrain, Terrain::TOP);
    ASSERT_EQ(top.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(top[i], expected[i], 1e-3f) << i;
    }
    EXPECT_EQ(row(*terrain, Terrain::BOTTOM), std::vector<float>(5, 0.0f));
    EXPECT_FLOAT_EQ(terrain->totalWidth, 400.0f);
    EXPECT_NEAR(terrain->totalHeight, 700.0f, 1e-3f);
    Hull* hull = terrain->pHull;
    ASSERT_NE(hull, nullptr);
    EXPECT_TRUE(hull->bEvenlySpaced);
    ASSERT_EQ(hull->countVertices(), 5);
    EXPECT_NEAR(hull->boundingRadius, 728.011f, 1e-3f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(hull->getVertex(i)->vertex.x, -200.0f + 100.0f * static_cast<float>(i));
        EXPECT_NEAR(hull->getVertex(i)->vertex.y, expected[static_cast<size_t>(i)], 1e-3f);
    }
    EXPECT_NEAR(hull->getSegment(0)->dV.y, -300.0f, 1e-3f);
    EXPECT_EQ(terrain->material, ZynObject::MATERIAL_SNOW);
}

TEST_F(TerrainTest, HeightAtFollowsThePositionOnly) {
    Terrain* terrain = stage.addTerrain(5, 100, {0, 0, 0});
    const struct {
        float x;
        float y;
    } cases[] = {{-300, 700}, {-150, 550}, {50, 250}, {250, 700}, {-200, 700}, {0, 100}};
    for (const auto& c : cases) {
        float y = 0;
        terrain->getHeightAt(c.x, &y, nullptr);
        EXPECT_NEAR(y, c.y, 1e-3f) << c.x;
    }
    float heading = 1;
    terrain->getHeightAt(0, nullptr, &heading);
    EXPECT_NEAR(heading, 0.0f, 1e-5f);
    terrain->setPosition(1000, 50, 0);
    terrain->rotation.z = 1.0f;
    terrain->scale = {2, 2, 1};
    float y = 0;
    terrain->getHeightAt(1050, &y, nullptr);
    EXPECT_NEAR(y, 300.0f, 1e-3f);
}

TEST_F(TerrainTest, SetHeightsClampsAndKeeps) {
    Terrain* terrain = stage.addTerrain(5, 100, {0, 0, 0});
    terrain->setHeights(1, Terrain::KEEP, 900);
    EXPECT_NEAR(terrain->heights[Terrain::BOTTOM][1], 400.0f, 1e-3f);
    terrain->setHeights(-3, Terrain::KEEP, -50);
    EXPECT_FLOAT_EQ(terrain->heights[Terrain::BOTTOM][0], -50.0f);
    EXPECT_NEAR(terrain->totalHeight, 750.0f, 1e-3f);
    const std::vector<float> before = row(*terrain, Terrain::TOP);
    terrain->setHeights(2, Terrain::KEEP, Terrain::KEEP);
    EXPECT_EQ(row(*terrain, Terrain::TOP), before);
    terrain->setHeights(99, 800, Terrain::KEEP);
    EXPECT_FLOAT_EQ(terrain->heights[Terrain::TOP][4], 800.0f);
    EXPECT_FLOAT_EQ(terrain->pHull->getVertex(4)->vertex.y, 800.0f);
    EXPECT_NEAR(terrain->totalHeight, 850.0f, 1e-3f);
    EXPECT_NEAR(terrain->headings[Terrain::TOP][4], std::atan2(400.0f, 200.0f), 1e-5f);
    EXPECT_NEAR(terrain->headings[Terrain::BOTTOM][0], std::atan2(450.0f, 200.0f), 1e-5f);
}

TEST_F(TerrainTest, ColumnsAtTheEnds) {
    Terrain* terrain = stage.addTerrain(5, 100, {0, 0, 0});
    EXPECT_EQ(terrain->columnAtLocalX(200), 4);
    EXPECT_EQ(terrain->columnAtLocalX(-0.5f), 1);
    EXPECT_EQ(terrain->columnAtLocalX(-1000), 0);
    EXPECT_EQ(terrain->columnAtWorldX(1000), 4);
    EXPECT_FLOAT_EQ(terrain->getPoint(0, -1).x, -300.0f);
    EXPECT_NEAR(terrain->getPoint(0, -1).y, 700.0f, 1e-3f);
}

TEST_F(TerrainTest, LargeAndDegenerateTerrains) {
    Terrain* large = stage.addTerrain(512, 16, {0, 0, 0});
    EXPECT_FLOAT_EQ(large->totalWidth, 8176.0f);
    EXPECT_FLOAT_EQ(large->getPoint(0, 0).x, -4088.0f);
    EXPECT_FLOAT_EQ(large->getPoint(0, 511).x, 4088.0f);
    EXPECT_NEAR(large->heights[0][0], 700.0f, 1e-3f);
    EXPECT_NEAR(large->heights[0][511], 700.0f, 1e-3f);

    Terrain* single = stage.addTerrain(0, 0, {0, 10, 0});
    EXPECT_EQ(single->segments, 1);
    EXPECT_EQ(single->segmentWidth, 1);
    EXPECT_FLOAT_EQ(single->totalWidth, 0.0f);
    for (float x : {-500.0f, 0.0f, 500.0f}) {
        float y = 0;
        single->getHeightAt(x, &y, nullptr);
        EXPECT_FLOAT_EQ(y, 710.0f);
    }
}

TEST_F(TerrainTest, SecondConstructReplacesTheOutlineAndKeepsTheProxy) {
    Terrain* terrain = stage.addTerrain(5, 100, {0, 0, 0});
    EditorProxy* proxy = terrain->getProxy();
    Hull* hull = terrain->pHull;
    terrain->construct(3, 50);
    EXPECT_EQ(terrain->getProxy(), proxy);
    EXPECT_EQ(stage.drawOrder(), std::vector<int32_t>{terrain->objectUID});
    EXPECT_EQ(terrain->pHull, hull);
    ASSERT_EQ(hull->countVertices(), 3);
    EXPECT_EQ(hull->countSegments(), 2);
    EXPECT_FLOAT_EQ(hull->getVertex(2)->vertex.x, 50.0f);
    EXPECT_NEAR(hull->getVertex(1)->vertex.y, 100.0f, 1e-3f);
}

TEST_F(TerrainTest, UnindexedTerrainAnswersItsPosition) {
    auto* terrain = new Terrain;
    stage.server->registerObject(terrain, 0);
    terrain->setPosition(5, 33, 0);
    float y = 0;
    float heading = 1;
    terrain->getHeightAt(100, &y, &heading);
    EXPECT_FLOAT_EQ(y, 33.0f);
    EXPECT_FLOAT_EQ(heading, 0.0f);
    terrain->setHeights(0, 10, 0);
    EXPECT_TRUE(terrain->buildRowVertices().empty());
    terrain->destroy();
}

TEST_F(TerrainTest, DraggingWithAShapesEveryColumnBetween) {
    stage.enterEditMode();
    Terrain* terrain = stage.addTerrain(5, 100, {0, 0, 0});
    send(Event::FOCUS_GAINED, terrain);
    releaseKeys();
    holdKey(KEY_A);
    movePointer(*terrain, {-200, 500, 0}, {200, 300, 0});
    send(Event::POINTER_MOVED, terrain);
    const std::vector<float> expected = {500, 450, 400, 350, 300};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(terrain->heights[0][i], expected[i], 1e-3f) << i;
    }
    EXPECT_EQ(terrain->topSelectionStart, 0);
    EXPECT_EQ(terrain->topSelectionEnd, 4);
    EXPECT_EQ(terrain->bottomSelectionStart, Terrain::EMPTY_SELECTION_START);

    movePointer(*terrain, {10, 600, 0}, {20, 100, 0});
    send(Event::POINTER_MOVED, terrain);
    EXPECT_NEAR(terrain->heights[0][2], 600.0f, 1e-3f);
}

TEST_F(TerrainTest, SmoothingWithSAndCtrlS) {
    stage.enterEditMode();
    Terrain* terrain = stage.addTerrain(5, 100, {0, 0, 0});
    send(Event::FOCUS_GAINED, terrain);
    const std::vector<float> valley = row(*terrain, 0);
    releaseKeys();
    pressKey(KEY_S);
    send(Event::KEY, terrain);
    EXPECT_EQ(row(*terrain, 0), valley);

    releaseKeys();
    pressKey(KEY_S, RyxInput::MODIFIERS_CONTROL);
    send(Event::KEY, terrain);
    const std::vector<float> smoothed = {700, 400, 400, 550, 700};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(terrain->heights[0][i], smoothed[i], 1e-3f) << i;
    }
    EXPECT_EQ(terrain->topSelectionStart, -2);
    EXPECT_EQ(terrain->topSelectionEnd, 1000000);
    EXPECT_EQ(terrain->bottomSelectionStart, -2);

    releaseKeys();
    pressKey(KEY_S);
    send(Event::KEY, terrain);
    const std::vector<float> again = {700, 550, 550, 625, 700};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(terrain->heights[0][i], again[i], 1e-3f) << i;
    }
    EXPECT_EQ(terrain->topSelectionStart, -3);
}

TEST_F(TerrainTest, EditorRowsRunTopLeftToRightThenBottomBack) {
    Terrain* terrain = stage.addTerrain(3, 10, {0, 0, 0});
    const std::vector<Vertex> strip = terrain->buildRowVertices();
    ASSERT_EQ(strip.size(), 6u);
    EXPECT_FLOAT_EQ(strip[0].x, -10.0f);
    EXPECT_EQ(strip[0].diffuse, Terrain::COLOUR_TOP_ROW);
    EXPECT_FLOAT_EQ(strip[3].x, 10.0f);
    EXPECT_EQ(strip[3].diffuse, Terrain::COLOUR_BOTTOM_ROW);
    EXPECT_FLOAT_EQ(strip[5].x, -10.0f);
}

} // namespace
