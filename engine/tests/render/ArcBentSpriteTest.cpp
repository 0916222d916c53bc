/*
 * Bends a flat 64 by 16 strip around a circle and checks the vertices, the mapping of points to
 * the bent shape and back, and the shape remembered from before a frame's changes. The fixture
 * prepares a straight strip, and the tests then call setBend and read the vertex buffer or map
 * points. The engine's frame counter decides which shape counts as the previous one.
 */
#include "core/HeadlessRyx.h"
#include "core/Ryx.h"
#include "render/ArcBentSprite.h"
#include "render/Texture.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// A 64 by 16 unit frame of a texture, on a headless engine (vertices in memory only).
class ArcBentSpriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine->hq2x = 1;
        sprite.pTexture = &texture;
        // The 64 becomes the length along x and the 16 the thickness, so u runs from 0 to 64 / 256
        // = 0.25.
        sprite.setSourceRect(0, 0, 16, 64);
        sprite.rebuildStrip();
    }

    const Vertex& vertex(int i) const { return sprite.vertexBuffer.vertexData[size_t(i)]; }

    HeadlessRyx engine;
    Texture texture{256, 256, 0};
    ArcBentSprite sprite;
};

TEST_F(ArcBentSpriteTest, NewSpriteIsAStraightStripOfTwoPairs) {
    ASSERT_EQ(sprite.vertexBuffer.vertices, 4);
    const float expected[4][2] = {{32, 8}, {32, -8}, {-32, 8}, {-32, -8}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(vertex(i).x, expected[i][0]);
        EXPECT_FLOAT_EQ(vertex(i).y, expected[i][1]);
    }
    EXPECT_FLOAT_EQ(vertex(0).u, 0.25f);
    EXPECT_FLOAT_EQ(vertex(2).u, 0.0f);
    // So slight a bend is taken as none, and the strip stays straight.
    sprite.setBend(0.0005f);
    EXPECT_EQ(sprite.bend, 0.0f);
    EXPECT_FLOAT_EQ(vertex(0).x, 32.0f);
}

TEST_F(ArcBentSpriteTest, QuarterTurnWrapsTheStripAroundItsCircle) {
    sprite.setBend(std::numbers::pi_v<float> / 2);
    // The length divided by the angle: 64 / (pi / 2) = 128 / pi, about 40.74. The left end stays
    // at x -32, and the right end turns to point upward, its inner corner 8 units nearer the
    // centre.
    const float radius = 128.0f / std::numbers::pi_v<float>;
    EXPECT_NEAR(sprite.radius, radius, 1e-4f);
    EXPECT_NEAR(vertex(0).x, radius - 8 - 32, 1e-4f);
    EXPECT_NEAR(vertex(0).y, radius, 1e-4f);
    EXPECT_NEAR(vertex(2).x, -32.0f, 1e-4f);
    EXPECT_NEAR(vertex(2).y, 8.0f, 1e-4f);
}

TEST_F(ArcBentSpriteTest, UnmapUndoesMapForBothDirectionsOfBend) {
    for (float bend : {1.0f, -1.0f, 2.5f}) {
        sprite.setBend(bend);
        // The points stay within the strip, and 7 is well below the smallest radius here, 64 / 2.5
        // = 25.6, so none reaches the circle's centre, where the way back would be ambiguous.
        for (const V3& p : {V3(-30, 5, 0), V3(0, 0, 0), V3(31, -7, 0)}) {
            SCOPED_TRACE(testing::Message() << "bend " << bend << " at " << p.x << ", " << p.y);
            const V3 back = sprite.unmapPoint(sprite.mapPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-3f);
            EXPECT_NEAR(back.y, p.y, 1e-3f);
        }
    }
}

TEST_F(ArcBentSpriteTest, PreviousShapeIsTheOneBeforeTheFirstChangeOfTheFrame) {
    engine->frameCounter = 5;
    sprite.setBend(1.0f);
    engine->frameCounter = 6;
    sprite.setBend(2.0f);
    // A second change in frame 6 must not overwrite the remembered bend, which stays 1 rather than
    // becoming 2.
    sprite.setBend(3.0f);
    EXPECT_EQ(sprite.previousBend, 1.0f);
    const V3 p(10, 2, 0);
    const V3 old = sprite.mapPointOld(p);
    EXPECT_NEAR(sprite.unmapPointOld(old).x, p.x, 1e-3f);
    // No bend is set in frame 7, so the old shape and the current one are the same again.
    engine->frameCounter = 7;
    const V3 now = sprite.mapPoint(p);
    EXPECT_EQ(sprite.unmapPointOld(now).x, sprite.unmapPoint(now).x);
}

} // namespace
