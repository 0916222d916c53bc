/*
 * Checks the terrain's height query, column lookup, outline hull and height editing. The height
 * query is tested against worked numbers and, bit for bit, against plainHeightAt at over two
 * hundred thousand x for each terrain. Many tests start from five columns 100 apart, whose top
 * falls in straight lines from 700 at the ends to 100 in the middle, above a bottom at 0. The
 * gesture tests enter edit mode and set keys or pointer before sending the event that acts on
 * them.
 */
#include "support/WorldTest.h"

#include "input/RyxInput.h"
#include "object/Event.h"
#include "support/TestKeys.h"
#include "world/EditorProxy.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/HullVertex.h"
#include "world/Terrain.h"

#include "util/MathUtils.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

constexpr int KEY_S = 31;

// The height query step by step with plain branches: what getHeightAt must answer, bit for bit.
void plainHeightAt(const Terrain& terrain, float x, float* outY, float* outHeading) {
    const float* top = terrain.heights[Terrain::TOP];
    const float* headings = terrain.headings[Terrain::TOP];
    if (terrain.segments < 1 || !top || (outHeading && !headings)) {
        *outY = terrain.position.y;
        *outHeading = 0.0f;
        return;
    }
    const int last = terrain.segments - 2;
    const float halfWidth = terrain.totalWidth / 2;
    const float lx = x - terrain.position.x;
    const float t = terrain.totalWidth == 0.0f ? 0.0f : (lx + halfWidth) / terrain.totalWidth;
    const float scaled = static_cast<float>(terrain.segments - 1) * t;
    int s = 0;
    // The ends are cut off while the value is still a float, since converting a huge, infinite or
    // NaN float to int is undefined. NaN fails both comparisons and leaves s at 0.
    if (scaled >= static_cast<float>(last)) {
        s = last;
    } else if (scaled > 0.0f) {
        s = static_cast<int>(scaled);
    }
    // Matters for a single column asked at NaN: s is 0 but last is -1, and without this line right
    // would be 1, past the end of the row.
    s = std::min(s, last);
    // For a single column s stays -1, as x0 is computed from it; the array index alone is raised
    // to 0, making left and right the same column.
    const int left = std::max(s, 0);
    const int right = s + 1;
    // The product is taken in 64 bits, as column times width can exceed an int.
    const float x0 = static_cast<float>(static_cast<int64_t>(s) * terrain.segmentWidth) - halfWidth;
    const float x1 = static_cast<float>(static_cast<int64_t>(right) * terrain.segmentWidth) - halfWidth;
    // The two ends can coincide after rounding: with a width of 3e38, half of it swallows columns
    // 10 apart, and x0 and x1 both come out as -1.5e38.
    float f = x1 == x0 ? 0.0f : (lx - x0) / (x1 - x0);
    // Written as a negation so that NaN becomes 0 too; f <= 0 would let it through.
    if (!(f > 0.0f)) {
        f = 0.0f;
    }
    if (!(f < 1.0f)) {
        f = 1.0f;
    }
    *outY = top[left] + (top[right] - top[left]) * f + terrain.position.y;
    *outHeading = lerpAngleClamped(headings[left], headings[right], f);
}

// The x to ask at: random ones over the strip and beyond its ends, a few floats on each side of every
// column, far off, infinite, NaN and random bit patterns.
std::vector<float> queryPoints(const Terrain& terrain, std::mt19937& random) {
    std::vector<float> xs = {0.0f, -0.0f, 1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()};
    // 0.7 of the width reaches a fifth of it beyond each end, plus 100. A width may be negative
    // here, hence the absolute value, or infinite or NaN, where a fixed 10000 takes its place.
    const float span = std::isfinite(terrain.totalWidth) ? std::abs(terrain.totalWidth) * 0.7f + 100.0f : 1e4f;
    std::uniform_real_distribution<float> across(terrain.position.x - span, terrain.position.x + span);
    for (int i = 0; i < 100000; ++i) {
        xs.push_back(across(random));
        xs.push_back(std::bit_cast<float>(static_cast<uint32_t>(random())));
    }
    std::vector<int> columns;
    // Starts one column before the first and ends one past the last. A terrain of more than 4096
    // columns gets those near its end from the next loop, which begins no earlier than 4097 so
    // that none is taken twice.
    for (int c = -1; c <= std::min(terrain.segments, 4096); ++c) {
        columns.push_back(c);
    }
    for (int c = std::max(terrain.segments - 12, 4097); c <= terrain.segments; ++c) {
        columns.push_back(c);
    }
    for (int c : columns) {
        float x = terrain.columnX(c) + terrain.position.x;
        // Four steps down, then nine values upwards: four below the column, the column itself and
        // four above, where rounding could pick the wrong interval.
        for (int step = 0; step < 4; ++step) {
            x = std::nextafter(x, -std::numeric_limits<float>::infinity());
        }
        for (int step = 0; step < 9; ++step) {
            xs.push_back(x);
            x = std::nextafter(x, std::numeric_limits<float>::infinity());
        }
    }
    return xs;
}

void expectPlainHeights(const Terrain& terrain, const char* name) {
    std::mt19937 random(99);
    int mismatches = 0;
    for (float x : queryPoints(terrain, random)) {
        float plainY = 0;
        float plainHeading = 0;
        plainHeightAt(terrain, x, &plainY, &plainHeading);
        float y = 0;
        float heading = 0;
        terrain.getHeightAt(x, &y, &heading);
        float yAlone = 0;
        terrain.getHeightAt(x, &yAlone, nullptr);
        // Bits are compared so that 0.0 and -0.0 count as different and equal NaN patterns as the
        // same; == would say the opposite in both cases.
        const uint32_t expected = std::bit_cast<uint32_t>(plainY);
        if (std::bit_cast<uint32_t>(y) != expected || std::bit_cast<uint32_t>(yAlone) != expected ||
            std::bit_cast<uint32_t>(heading) != std::bit_cast<uint32_t>(plainHeading)) {
            ADD_FAILURE() << name << " at x " << x << ": " << y << " " << yAlone << " " << heading << ", plainly "
                          << plainY << " " << plainHeading;
            if (++mismatches == 5) {
                return;
            }
        }
    }
}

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
    // The farthest outline points are 200 across and 700 up, and the root of 40000 + 490000 is
    // 728.011.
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
    // Rotation and scale are set to show that they are ignored: x 1050 is 50 from the centre, so y
    // is 250 + 50 = 300.
    terrain->rotation.z = 1.0f;
    terrain->scale = {2, 2, 1};
    float y = 0;
    terrain->getHeightAt(1050, &y, nullptr);
    EXPECT_NEAR(y, 300.0f, 1e-3f);
}

TEST_F(TerrainTest, HeightAtAnswersBitForBitAsThePlainSteps) {
    Terrain* level = stage.addTerrain(512, 16, {0, 0, 0});
    expectPlainHeights(*level, "new level");
    level->setPosition(123.25f, -40.5f, 0);
    level->setHeights(7, -1e-3f, Terrain::KEEP);
    expectPlainHeights(*level, "moved");
    expectPlainHeights(*stage.addTerrain(5, 100, {0, 0, 0}), "five");
    expectPlainHeights(*stage.addTerrain(7, 3, {-10, 5, 0}), "seven");
    expectPlainHeights(*stage.addTerrain(1, 16, {0, 10, 0}), "single");

    // Loaded terrains may bring any width.
    Terrain* loaded = stage.addTerrain(4, 10, {0, 0, 0});
    for (float width : {0.0f, -30.0f, 1e-30f, 3e38f, std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()}) {
        // Set without a rebuild, so that the width no longer fits the columns; both routines have
        // to agree even then.
        loaded->totalWidth = width;
        expectPlainHeights(*loaded, "loaded");
    }
}

TEST_F(TerrainTest, HeightAtOnMoreColumnsThanFloatsCountExactly) {
    // Beyond 2^24 the second-to-last column is rounded as a float.
    Terrain terrain;
    terrain.segments = (1 << 24) + 7;
    terrain.segmentWidth = 1;
    terrain.totalWidth = static_cast<float>(terrain.segments - 1);
    terrain.heights[Terrain::TOP] = new float[static_cast<size_t>(terrain.segments)]();
    terrain.headings[Terrain::TOP] = new float[static_cast<size_t>(terrain.segments)]();
    // The last twelve columns get heights in which neighbours differ, so a wrong column near the
    // end shows in the result.
    for (int c = terrain.segments - 12; c < terrain.segments; ++c) {
        terrain.heights[Terrain::TOP][c] = static_cast<float>(c % 5) * 10.0f;
        terrain.headings[Terrain::TOP][c] = static_cast<float>(c % 3) * 0.5f;
    }
    expectPlainHeights(terrain, "huge");
}

TEST_F(TerrainTest, SetHeightsClampsAndKeeps) {
    Terrain* terrain = stage.addTerrain(5, 100, {0, 0, 0});
    // The bottom can't pass the top: 900 is cut to the 400 above it. KEEP leaves a row as it is. A
    // column out of range acts on the nearest end, so -3 means 0 and 99 means 4.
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
    // The slope is taken between both neighbours, 200 apart. Beyond the end the end height is
    // repeated, so column 4 rises by 800 - 400 = 400.
    EXPECT_NEAR(terrain->headings[Terrain::TOP][4], std::atan2(400.0f, 200.0f), 1e-5f);
    EXPECT_NEAR(terrain->headings[Terrain::BOTTOM][0], std::atan2(450.0f, 200.0f), 1e-5f);
}

TEST_F(TerrainTest, ColumnsAtTheEnds) {
    Terrain* terrain = stage.addTerrain(5, 100, {0, 0, 0});
    EXPECT_EQ(terrain->columnAtLocalX(200), 4);
    // Just left of the middle column the answer is 1: the column at or before x, not the nearest.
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

    // Both arguments are raised to 1. With no width to cross, each x gets the same 700 plus the
    // terrain's y of 10.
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
    // A single entry shows that constructing again didn't list the terrain a second time.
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
    // The line between the two points falls from 500 to 300, and the columns along it take its
    // height, 50 less each time. Setting just the column under the pointer would leave gaps when
    // it moves fast.
    movePointer(*terrain, {-200, 500, 0}, {200, 300, 0});
    send(Event::POINTER_MOVED, terrain);
    const std::vector<float> expected = {500, 450, 400, 350, 300};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(terrain->heights[0][i], expected[i], 1e-3f) << i;
    }
    EXPECT_EQ(terrain->topSelectionStart, 0);
    EXPECT_EQ(terrain->topSelectionEnd, 4);
    EXPECT_EQ(terrain->bottomSelectionStart, Terrain::EMPTY_SELECTION_START);

    // Both points lie to the right of column 2, which is at x 0. It takes the first point's 600;
    // extending the line back to 0 would give 1100.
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
    // Each inner column becomes the mean of its neighbours, going left to right in place: column 1
    // is (700 + 100) / 2 = 400, and column 2 already uses that new value, (400 + 400) / 2 = 400.
    // The end columns stay.
    const std::vector<float> smoothed = {700, 400, 400, 550, 700};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(terrain->heights[0][i], smoothed[i], 1e-3f) << i;
    }
    EXPECT_EQ(terrain->topSelectionStart, -2);
    // The selection isn't cut to the five columns, so code that walks it has to limit the range
    // itself.
    EXPECT_EQ(terrain->topSelectionEnd, 1000000);
    EXPECT_EQ(terrain->bottomSelectionStart, -2);

    releaseKeys();
    pressKey(KEY_S);
    send(Event::KEY, terrain);
    const std::vector<float> again = {700, 550, 550, 625, 700};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(terrain->heights[0][i], again[i], 1e-3f) << i;
    }
    // The start moves on from -2 to -3, so smoothing widens the selection.
    EXPECT_EQ(terrain->topSelectionStart, -3);
}

TEST_F(TerrainTest, EditorRowsRunTopLeftToRightThenBottomBack) {
    Terrain* terrain = stage.addTerrain(3, 10, {0, 0, 0});
    const std::vector<Vertex> strip = terrain->buildRowVertices();
    ASSERT_EQ(strip.size(), 6u);
    // Running back along the bottom makes the six points one continuous outline: strip[3] shares
    // its x with strip[2].
    EXPECT_FLOAT_EQ(strip[0].x, -10.0f);
    EXPECT_EQ(strip[0].diffuse, Terrain::COLOUR_TOP_ROW);
    EXPECT_FLOAT_EQ(strip[3].x, 10.0f);
    EXPECT_EQ(strip[3].diffuse, Terrain::COLOUR_BOTTOM_ROW);
    EXPECT_FLOAT_EQ(strip[5].x, -10.0f);
}

} // namespace
