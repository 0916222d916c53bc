/*
 * Checks the decoration strips laid along a terrain: where their mesh lies, which part is drawn,
 * how it narrows at the ends, and what the hit test and edge sampling answer. The mesh has two
 * vertices a column, near at 2c and far at 2c + 1, and the assertions index it that way. The mesh
 * follows edited fields after editorChanged or a key event, while columnFactor reads the strip's
 * present fields. Destroying the terrain takes its strip along.
 */
#include "support/WorldTest.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "object/Event.h"
#include "render/Quad.h"
#include "render/VertexBuffer.h"
#include "support/TestKeys.h"
#include "world/Terrain.h"
#include "world/TerrainDeco.h"
#include "world/TerrainSkin.h"

#include <cmath>

namespace {

constexpr int KEY_Z = 44;
constexpr int KEY_Q = 16;

class TerrainDecoTest : public WorldTest {
  protected:
    // A vertex of the strip's mesh in world coordinates.
    V3 worldVertex(TerrainDeco& strip, int index) const {
        const Vertex& v = strip.getTerrainSkin()->vertexBuffer.vertexData[static_cast<size_t>(index)];
        return strip.local2world({v.x, v.y, v.z});
    }

    WorldStage stage;
};

TEST_F(TerrainDecoTest, DefaultStripOfANewLevelCoversTheGroundBody) {
    Terrain* terrain = stage.addTerrain(512, 16, {0, 0, 0});
    TerrainDeco* strip = stage.addStrip(terrain, u"terrain-dirt:0", 512, 0x185);
    EXPECT_EQ(strip->skinStartingSegment, -1);
    TerrainSkin* skin = strip->getTerrainSkin();
    ASSERT_TRUE(skin->hasMesh());
    ASSERT_EQ(skin->vertexBuffer.vertices, 1024);
    // The strip starts one column before the terrain, so its x is -4088 - 16 = -4104, and its last
    // column is terrain column 510 at 4072. Outside the terrain the height of the end column
    // holds, which is why the first two near vertices are both 700 high.
    const V3 firstNear = worldVertex(*strip, 0);
    EXPECT_NEAR(firstNear.x, -4104.0f, 1e-2f);
    EXPECT_NEAR(firstNear.y, 700.0f, 1e-2f);
    EXPECT_NEAR(worldVertex(*strip, 2).y, 700.0f, 1e-2f);
    const V3 lastNear = worldVertex(*strip, 1022);
    EXPECT_NEAR(lastNear.x, 4072.0f, 1e-2f);
    for (int column : {0, 1, 100, 256, 511}) {
        EXPECT_NEAR(worldVertex(*strip, 2 * column + 1).y, 0.0f, 1e-2f) << column;
    }
    // Straight up: near and far share x.
    EXPECT_NEAR(worldVertex(*strip, 201).x, worldVertex(*strip, 200).x, 1e-3f);
    // The repeated image's v runs over the depth.
    const Vertex& far = skin->vertexBuffer.vertexData[1];
    EXPECT_NEAR(far.v, 700.0f / 32.0f, 1e-3f);
    EXPECT_NEAR(skin->vertexBuffer.vertexData[0].v, 0.0f, 1e-6f);
}

TEST_F(TerrainDecoTest, DrawRangeTakesTheColumnsInViewWithFourToSpare) {
    Terrain* terrain = stage.addTerrain(512, 16, {0, 0, 0});
    TerrainDeco* strip = stage.addStrip(terrain, u"terrain-dirt:0", 512, 0x185);
    int first = 0;
    int count = 0;
    ASSERT_TRUE(strip->getTerrainSkin()->drawRange(-400, 400, first, count));
    // Adding 1 turns terrain columns into strip columns, as the strip starts at -1. Here a is 230
    // and b is 280, so columns 227 to 285 are drawn: first is 454 and count 118, where the final +
    // 2 takes in the last column.
    const int a = terrain->columnAtWorldX(-400);
    const int b = terrain->columnAtWorldX(400);
    EXPECT_EQ(first, 2 * (a + 1 - 4));
    EXPECT_EQ(count, 2 * ((b + 1 + 4) - (a + 1 - 4)) + 2);
    ASSERT_TRUE(strip->getTerrainSkin()->drawRange(-10000, 10000, first, count));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(count, 1024);
    // A view wholly to the right of the strip still yields a range, pressed against the strip's
    // end.
    ASSERT_TRUE(strip->getTerrainSkin()->drawRange(5000, 6000, first, count));
    EXPECT_EQ(first + count, 1024);
}

TEST_F(TerrainDecoTest, TapersAndRamps) {
    Terrain* terrain = stage.addTerrain(9, 100, {0, 0, 0});
    TerrainDeco* strip = stage.addStrip(terrain, u"terrain-dirt:0", 5, TerrainDeco::STRAIGHT_UP | 0x18);
    const TerrainSkin& skin = *strip->getTerrainSkin();
    // The 0x18 bits narrow both ends along half a sine wave: column i of 5 gets sin(pi i / 4) of
    // the image height, 32.
    const float thickness[] = {0.0f, std::sin(0.7853982f), 1.0f, std::sin(0.7853982f), 0.0f};
    for (int i = 0; i < 5; ++i) {
        const float depth = worldVertex(*strip, 2 * i + 1).y - worldVertex(*strip, 2 * i).y;
        EXPECT_NEAR(depth, 32.0f * thickness[i], 1e-3f) << i;
        EXPECT_NEAR(skin.columnFactor(i), thickness[i], 1e-6f);
    }
    // No rebuild is needed, as columnFactor works from the flags and column count set here. Each
    // ramp spans two columns, but the curves differ: halfway, the start gives sin(pi/4), about
    // 0.707, and the end 0.75.
    strip->skinFlags = TerrainDeco::RAMP_START | TerrainDeco::RAMP_END;
    strip->skinSegments = 8;
    EXPECT_FLOAT_EQ(skin.columnFactor(0), 0.0f);
    EXPECT_NEAR(skin.columnFactor(1), std::sin(1.5707964f * 0.5f), 1e-6f);
    EXPECT_FLOAT_EQ(skin.columnFactor(2), 1.0f);
    EXPECT_FLOAT_EQ(skin.columnFactor(5), 1.0f);
    EXPECT_FLOAT_EQ(skin.columnFactor(6), 0.75f);
    EXPECT_FLOAT_EQ(skin.columnFactor(7), 0.0f);
}

TEST_F(TerrainDecoTest, HitTestBetweenTheEdges) {
    Terrain* terrain = stage.addTerrain(9, 100, {0, 0, 0});
    TerrainDeco* strip = stage.addStrip(terrain, u"terrain-dirt:0", 5, TerrainDeco::STRAIGHT_UP);
    TerrainSkin& skin = *strip->getTerrainSkin();
    const Vertex* v = skin.vertexBuffer.vertexData.get();
    const float x = v[4].x;
    float nearY = 0;
    float farY = 0;
    skin.sampleEdges(x, &nearY, &farY);
    EXPECT_FLOAT_EQ(nearY, v[4].y);
    EXPECT_FLOAT_EQ(farY, v[5].y);
    // The near edge itself counts as outside and the far edge as inside.
    EXPECT_TRUE(skin.isPointInside(x, nearY + 1, 0));
    EXPECT_TRUE(skin.isPointInside(x, farY, 0));
    EXPECT_FALSE(skin.isPointInside(x, nearY, 0));
    EXPECT_FALSE(skin.isPointInside(x, farY + 0.01f, 0));
}

TEST_F(TerrainDecoTest, SingleColumnStripSamplesItsOnlyColumn) {
    Terrain* terrain = stage.addTerrain(5, 100, {0, 0, 0});
    TerrainDeco* strip = stage.addStrip(terrain, u"terrain-dirt:0", 1, 0);
    const TerrainSkin& skin = *strip->getTerrainSkin();
    ASSERT_EQ(skin.vertexBuffer.vertices, 2);
    float nearY = 0;
    float farY = 0;
    // There is no second column to interpolate with, so even x 500, far from the column, gets its
    // values.
    skin.sampleEdges(500, &nearY, &farY);
    EXPECT_FLOAT_EQ(nearY, skin.vertexBuffer.vertexData[0].y);
    EXPECT_FLOAT_EQ(farY, skin.vertexBuffer.vertexData[1].y);
    EXPECT_FLOAT_EQ(farY - nearY, 32.0f);
}

TEST_F(TerrainDecoTest, StripWithoutTerrainOrColumnsHasNoMesh) {
    auto* strip = new TerrainDeco;
    stage.server->registerObject(strip, 0);
    strip->construct(nullptr, FIND_RESOURCE(Quad, u"terrain-dirt:0"), 5, 0);
    strip->rpcNetPostReplicate();
    strip->rpcNetPostReplicateGlobal();
    stage.controller()->objectList->addChild(strip);
    EXPECT_FALSE(strip->getTerrainSkin()->hasMesh());
    EXPECT_FALSE(strip->getTerrainSkin()->isPointInside(0, 0, 0));

    Terrain* terrain = stage.addTerrain(5, 100, {0, 0, 0});
    TerrainDeco* second = stage.addStrip(terrain, u"terrain-dirt:0", 5, 0);
    ASSERT_TRUE(second->getTerrainSkin()->hasMesh());
    second->skinSegments = 0;
    second->editorChanged();
    EXPECT_FALSE(second->getTerrainSkin()->hasMesh());
    int first = 0;
    int count = 0;
    EXPECT_FALSE(second->getTerrainSkin()->drawRange(-100, 100, first, count));
    // Without a mesh sampleEdges leaves its output alone, so a caller has to set a usable value
    // beforehand.
    float untouched = 5;
    second->getTerrainSkin()->sampleEdges(0, &untouched, nullptr);
    EXPECT_FLOAT_EQ(untouched, 5);
}

TEST_F(TerrainDecoTest, StripGoesWithItsTerrain) {
    Terrain* terrain = stage.addTerrain(5, 100, {0, 0, 0});
    TerrainDeco* strip = stage.addStrip(terrain, u"terrain-dirt:0", 5, 0);
    terrain->destroy();
    EXPECT_TRUE(strip->bPendingDelete);
    EXPECT_EQ(strip->getTerrain(), nullptr);
    // The strip is marked for deletion but still there, and editing it has to cope with the
    // terrain being gone.
    strip->editorChanged();
}

TEST_F(TerrainDecoTest, KeysStepTheFlagsAndColumns) {
    stage.enterEditMode();
    Terrain* terrain = stage.addTerrain(9, 100, {0, 0, 0});
    TerrainDeco* strip = stage.addStrip(terrain, u"terrain-dirt:0", 5, 0);
    auto hit = [&](int key, int modifiers = 0) {
        releaseKeys();
        pressKey(key, modifiers);
        return send(Event::KEY, strip);
    };
    // The taper bits step up by 8 and wrap within the mask 0x18.
    const int tapers[] = {0x8, 0x10, 0x18, 0};
    for (int expected : tapers) {
        EXPECT_TRUE(hit(KEY_Z));
        EXPECT_EQ(strip->skinFlags & 0x18, expected);
    }
    // These two bits step down instead, so from 0 they go to 3 first.
    const int pairs[] = {3, 2, 1, 0};
    for (int expected : pairs) {
        EXPECT_TRUE(hit(KEY_C));
        EXPECT_EQ(strip->skinFlags & 3, expected);
    }
    EXPECT_TRUE(hit(KEY_Q));
    EXPECT_EQ(strip->skinSegments, 6);
    EXPECT_EQ(strip->getTerrainSkin()->vertexBuffer.vertices, 12);
    // Four single steps would take 6 down to 2, but the count stops at 4.
    for (int i = 0; i < 4; ++i) {
        hit(KEY_A);
    }
    EXPECT_EQ(strip->skinSegments, 4);
}

TEST_F(TerrainDecoTest, ClonedStripFollowsTheSameTerrain) {
    Terrain* terrain = stage.addTerrain(5, 100, {0, 0, 0});
    TerrainDeco* strip = stage.addStrip(terrain, u"terrain-dirt:0", 5, 0);
    EditorObject* copy = strip->clone();
    ASSERT_EQ(copy->getClass(), &TerrainDeco::classRecord);
    auto* twin = static_cast<TerrainDeco*>(copy);
    EXPECT_EQ(twin->getTerrain(), terrain);
    // The terrain is shared but the mesh is not: two strips writing to one mesh would disturb each
    // other.
    EXPECT_NE(twin->getTerrainSkin(), strip->getTerrainSkin());
    EXPECT_TRUE(twin->getTerrainSkin()->hasMesh());
    stage.controller()->objectList->addChild(copy);
}

} // namespace
