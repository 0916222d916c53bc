/*
 * Checks the tile layout of a scrolling backdrop layer and the loading of the backdrop's image.
 * The layout tests call the static tilePositions with just a camera and need no engine, while the
 * last test uses the WorldTest fixture because the Backdrop constructor looks up its image among
 * the resources.
 */
#include "support/FatalErrorCapture.h"
#include "support/TestTolerances.h"
#include "support/WorldTest.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Camera.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "world/Backdrop.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float BACKDROP_IMAGE_WIDTH = 256.0f;
constexpr float SCREEN_WIDTH = 800.0f;

std::vector<V3> tilesOf(const Camera& camera, const Backdrop::Layer& layer, float offsetY = 0.0f) {
    return Backdrop::tilePositions(camera, BACKDROP_IMAGE_WIDTH, layer.horizontalDivisor,
                                   layer.verticalDivisor, {0, offsetY, 0}, SCREEN_WIDTH);
}

TEST(BackdropLayers, FarHillsRepeatAfterTheCameraMovesTwoImageWidths) {
    Camera camera;
    // An eye position that is no multiple of the image width, so the first tile does not start at
    // a round offset.
    camera.eye.x = 37.0f;
    const std::vector<V3> before = tilesOf(camera, Backdrop::FAR_HILLS_LAYER);
    const float leftBefore = camera.getViewRect(0).left;
    const float rightBefore = camera.getViewRect(0).right;
    camera.eye.x += 2 * BACKDROP_IMAGE_WIDTH;
    const std::vector<V3> after = tilesOf(camera, Backdrop::FAR_HILLS_LAYER);
    const float leftAfter = camera.getViewRect(0).left;
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(before.size(), after.size());
    EXPECT_NEAR(after[0].x - leftAfter, before[0].x - leftBefore, LOOSE_TOLERANCE);
    // The tiles must cover the view with none to spare: the first one holds the left edge, and the
    // last one starts before the right edge and reaches it.
    EXPECT_LE(before[0].x, leftBefore);
    EXPECT_GT(before[0].x + BACKDROP_IMAGE_WIDTH, leftBefore);
    EXPECT_LT(before.back().x, rightBefore);
    EXPECT_GE(before.back().x + BACKDROP_IMAGE_WIDTH, rightBefore);
    for (size_t i = 1; i < before.size(); ++i) {
        EXPECT_NEAR(before[i].x - before[i - 1].x, BACKDROP_IMAGE_WIDTH, LOOSE_TOLERANCE);
    }
}

TEST(BackdropLayers, TheArcticLayerRisesSevenEighthsOfTheCamerasRise) {
    Camera camera;
    const float y0 = tilesOf(camera, Backdrop::ARCTIC_LAYER).front().y;
    camera.eye.y += 8.0f;
    // A rise of 8 must lift the layer by 7, so it sinks on screen by an eighth of the camera's
    // movement.
    EXPECT_NEAR(tilesOf(camera, Backdrop::ARCTIC_LAYER).front().y - y0, 7.0f, LOOSE_TOLERANCE);
    // The offset is given in screen pixels. Half the screen, 400 pixels, spans as many world units
    // as the eye's distance, which is the negated z, so this is the size of one pixel in the
    // world.
    const float scale = -camera.eye.z / (SCREEN_WIDTH * 0.5f);
    EXPECT_NEAR(tilesOf(camera, Backdrop::ARCTIC_LAYER, -240.0f).front().y - (y0 + 7.0f), -240.0f * scale,
                LOOSE_TOLERANCE);
}

TEST(BackdropLayers, AnImageWithoutWidthGivesNoTiles) {
    Camera camera;
    // The width is also the step from tile to tile, so a width of zero or less could not cover the
    // view.
    EXPECT_TRUE(Backdrop::tilePositions(camera, 0.0f, 2.0f, 8.0f, {}, SCREEN_WIDTH).empty());
    EXPECT_TRUE(Backdrop::tilePositions(camera, -5.0f, 2.0f, 8.0f, {}, SCREEN_WIDTH).empty());
}

class BackdropTest : public WorldTest {};

TEST_F(BackdropTest, TheSceneryPicksItsImageAndAMissingOneIsFatal) {
    EXPECT_NE(fatalTextOf([] { Backdrop backdrop(true); }).find(u"arctic:0"), std::u16string::npos);
    // Declared before the backdrop and so destroyed after it, which keeps the borrowed texture and
    // skin valid while the backdrop lives.
    auto texture = std::make_unique<Texture>(64, 64, 0);
    auto* hills = new Quad;
    hills->pTexture = texture.get();
    texture->addChild(hills);
    ryx->pResourceManager->addResource(hills, u"hills:0");
    Backdrop backdrop(false);
    EXPECT_FALSE(backdrop.bArctic);
    EXPECT_EQ(backdrop.pLayerSkin, hills);
    backdrop.render();
}

} // namespace
