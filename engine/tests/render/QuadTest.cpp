/*
 * Sets a source rectangle on a textured quad and checks its coordinates, size and centred corner.
 */
#include "core/HeadlessRyx.h"
#include "core/Ryx.h"
#include "render/Quad.h"
#include "render/Texture.h"

#include <gtest/gtest.h>

namespace {

TEST(QuadTest, SourceRectTakesBottomBeforeRightAndSizesFromTheTexture) {
    HeadlessRyx engine;
    engine->hq2x = 1;
    Texture texture(256, 256, 0);
    Quad quad;
    quad.pTexture = &texture;
    // The third argument is the bottom, the fourth the right: 64 / 256 gives uRight 0.25, 128 /
    // 256 gives vBottom 0.5.
    quad.setSourceRect(0, 0, 128, 64);
    EXPECT_FLOAT_EQ(quad.uRight, 0.25f);
    EXPECT_FLOAT_EQ(quad.vBottom, 0.5f);
    EXPECT_FLOAT_EQ(quad.width, 64.0f);
    EXPECT_FLOAT_EQ(quad.height, 128.0f);
    const Vertex& topLeft = quad.vertexBuffer.vertexData[0];
    EXPECT_FLOAT_EQ(topLeft.x, -32.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 64.0f);
    EXPECT_FLOAT_EQ(topLeft.v, 0.0f);
}

} // namespace
