/*
 * Checks the grid of a frame whose borders keep their size while the middle stretches. The fixture
 * makes a quad showing part of a texture, and each NineSliceFrame takes its source rectangle from
 * that quad. setInnerRect sets the borders and the inner texture coordinates, and setSize then
 * places the vertices. The tests compare both with values worked out from pixels.
 */
#include "render/NineSliceFrame.h"
#include "core/HeadlessRyx.h"
#include "image/MemoryImageFile.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class NineSliceFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine->hq2x = 1;
        // The frame image: 32 by 48 pixels at (16, 0) of a 64 by 64 texture.
        MemoryImageFile image(64, 64);
        texture = std::make_unique<Texture>(&image);
        frameQuad = std::make_unique<Quad>();
        frameQuad->pTexture = texture.get();
        frameQuad->setSourceRect(16, 0, 48, 48);
    }

    TemporaryFolder folder;
    // The log file lies in the folder, so the folder must be made first and removed last.
    HeadlessRyx engine{HeadlessStartup{folder.wideFile("test.log")}};
    std::unique_ptr<Texture> texture;
    // Declared after the texture so that the quad is destroyed before the texture it points to.
    std::unique_ptr<Quad> frameQuad;
};

} // namespace

TEST_F(NineSliceFrameTest, FourColumnsAndFourRowsMakeThreeBandsOfStrips) {
    NineSliceFrame frame(frameQuad.get());
    EXPECT_EQ(frame.vertexBuffer.vertices, 24);
    // The borders are left 4, top 8, bottom 6 and right 2, in that order: the inner part ends at
    // 48 - 2 = 46 across and 48 - 6 = 42 down.
    frame.setInnerRect(4, 8, 6, 2);
    EXPECT_EQ(frame.borders, (PixelRect{4, 8, 6, 2}));
    // The inner part: pixels 20 to 46 across, 8 to 42 down (of the texture's device size).
    const auto w = float(texture->width);
    const auto h = float(texture->height);
    EXPECT_FLOAT_EQ(frame.innerUV[0], 20 / w);
    EXPECT_FLOAT_EQ(frame.innerUV[1], 8 / h);
    EXPECT_FLOAT_EQ(frame.innerUV[2], 46 / w);
    EXPECT_FLOAT_EQ(frame.innerUV[3], 42 / h);
    EXPECT_FLOAT_EQ(frame.width, 32);
    EXPECT_FLOAT_EQ(frame.height, 48);

    frame.setSize(100, 60);
    // The frame is centred on the origin, so 100 wide spans -50 to 50, with the inner columns at
    // -50 + 4 and 50 - 2. Rows run from the top down while y points up.
    const float xs[] = {-50, -46, 48, 50};
    const float us[] = {16 / w, 20 / w, 46 / w, 48 / w};
    const float ys[] = {30, 22, -24, -30};
    const float vs[] = {0, 8 / h, 42 / h, 48 / h};
    const Vertex* v = frame.vertexBuffer.vertexData.get();
    for (int band = 0; band < 3; ++band) {
        for (int j = 0; j < 4; ++j) {
            for (int edge = 0; edge < 2; ++edge) {
                // Each band holds 8 vertices, four columns of a top and a bottom one, so the inner
                // rows are stored twice. Band 1, column 2, lower edge is 8 + 4 + 1 = 13, at x 48
                // and y -24.
                const Vertex& vertex = v[8 * band + 2 * j + edge];
                const int row = band + edge;
                EXPECT_FLOAT_EQ(vertex.x, xs[j]) << band << j << edge;
                EXPECT_FLOAT_EQ(vertex.y, ys[row]) << band << j << edge;
                EXPECT_FLOAT_EQ(vertex.z, 0);
                EXPECT_FLOAT_EQ(vertex.u, us[j]) << band << j << edge;
                EXPECT_FLOAT_EQ(vertex.v, vs[row]) << band << j << edge;
                EXPECT_EQ(vertex.diffuse, 0xFFFFFFFFu);
            }
        }
    }
}

TEST_F(NineSliceFrameTest, ASizeOfZeroTakesTheFrameQuadsOwn) {
    NineSliceFrame frame(frameQuad.get());
    frame.setInnerRect(4, 4, 4, 4);
    frame.setSize(300, 0);
    EXPECT_FLOAT_EQ(frame.width, 300);
    EXPECT_FLOAT_EQ(frame.height, 48);
    // Vertex 6 is the top right corner, at half of 300.
    EXPECT_FLOAT_EQ(frame.vertexBuffer.vertexData[6].x, 150);
    frame.setSize(0, 0);
    EXPECT_FLOAT_EQ(frame.width, 32);
    EXPECT_FLOAT_EQ(frame.height, 48);

    // At the double art scale the borders cover twice the pixels but keep their size.
    engine->hq2x = 2;
    NineSliceFrame doubled(frameQuad.get());
    doubled.setInnerRect(4, 0, 0, 4);
    // The 4 unit border covers 8 pixels at scale 2, so the inner part starts at pixel 16 + 8 = 24.
    EXPECT_FLOAT_EQ(doubled.innerUV[0], (16.0f + 8) / float(2 * texture->width));
}
