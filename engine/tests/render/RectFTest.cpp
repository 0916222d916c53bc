/*
 * Draws filled rectangles, outlines and lines through the test device and reads the pixels back.
 * Each test starts from a cleared frame with the camera set, and cell() turns world positions into
 * pixels. The engine's counters show how much geometry a shape took, so a test that checks them
 * sets them to zero first.
 */
#include "render/RectF.h"
#include "render/Camera.h"
#include "support/GraphicsTestSupport.h"
#include "support/TestColours.h"

#include <gtest/gtest.h>

namespace {

// World cells on pixels one to one, as in the vertex buffer tests.
class RectFTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test.graphics().clear();
        camera.render();
    }
    // World y grows upwards and pixel rows downwards: cell(0, 0) is pixel (400, 239).
    uint32_t cell(int x, int y) const { return test.pixel(x + 400, 240 - y - 1); }

    GraphicsTestEngine test{windowedConfig(800)};
    Camera camera;
};

TEST_F(RectFTest, FilledRectangleIgnoresTheOrderOfItsEdges) {
    test.engine->stats.vertexBufferWrites = 0;
    test.engine->stats.vertices = 0;
    // Left 40 lies right of right 0, and top 0 below bottom 40; cell 40 stays black since the far
    // edge is exclusive.
    RectF{40, 0, 0, 40}.drawFilledRect(RED);
    EXPECT_TRUE(colorNear(cell(0, 0), RED));
    EXPECT_TRUE(colorNear(cell(39, 39), RED));
    EXPECT_TRUE(colorNear(cell(40, 20), BLACK));
    EXPECT_EQ(test.engine->stats.vertexBufferWrites, 1);
    EXPECT_EQ(test.engine->stats.vertices, 4);
    D3DXMATRIX world;
    test.device().getTransform(D3DTS_WORLD, world);
    EXPECT_EQ(world._11, 1.0f);
    EXPECT_EQ(world._41, 0.0f);
}

// A white object drawn before leaves stage 0 showing the texture alone; the shape keeps its colour.
TEST_F(RectFTest, ShapesShowTheirColourAfterAWhiteObject) {
    test.device().setTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    test.device().setTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    // Half alpha over black: 255 * 128 / 255 leaves 128, the 0x80 of the expected red.
    RectF{0, 10, 10, 0}.drawFilledRect(0x80FF0000);
    EXPECT_TRUE(colorNear(cell(5, 5), 0xFF800000, 2));
}

TEST_F(RectFTest, DegenerateRectangleFillsNothingAndItsOutlineIsALine) {
    // Left equals right, so there is no area; the .5 puts the line on pixel centres.
    const RectF line{10.5f, 30.5f, 10.5f, 0.5f};
    line.drawFilledRect(RED);
    EXPECT_TRUE(colorNear(cell(10, 20), BLACK));
    test.engine->stats.vertices = 0;
    line.drawRectOutline(GREEN);
    EXPECT_TRUE(colorNear(cell(10, 20), GREEN));
    EXPECT_TRUE(colorNear(cell(11, 20), BLACK));
    // Four corners, and the first again to close the line.
    EXPECT_EQ(test.engine->stats.vertices, 5);
}

TEST_F(RectFTest, OutlineDrawsTheFourSides) {
    RectF{0.5f, 30.5f, 30.5f, 0.5f}.drawRectOutline(GREEN);
    for (const auto& [x, y] : {std::pair{15, 30}, {30, 15}, {15, 0}, {0, 15}}) {
        EXPECT_TRUE(colorNear(cell(x, y), GREEN)) << x << "," << y;
    }
    EXPECT_TRUE(colorNear(cell(15, 15), BLACK));
}

TEST_F(RectFTest, LineShowsItsStartColourFromEndToEnd) {
    test.engine->stats.vertices = 0;
    RectF{0.5f, 10.5f, 30.5f, 10.5f}.drawLine(RED, GREEN);
    EXPECT_TRUE(colorNear(cell(2, 10), RED));
    EXPECT_TRUE(colorNear(cell(28, 10), RED));
    RectF{0.5f, 20.5f, 30.5f, 20.5f}.drawLine(GREEN, 0);
    EXPECT_TRUE(colorNear(cell(28, 20), GREEN));
    // Two lines of two vertices each.
    EXPECT_EQ(test.engine->stats.vertices, 4);
}

} // namespace
