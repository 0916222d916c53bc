/*
 * Renders level overlays and reads single pixels of the back buffer to check what ends up on the
 * screen. Each test builds an overlay, hands it to draw(), which starts from a cleared buffer, and
 * then samples points with pixelAt(). Apart from the sky, a pixel is compared with one from
 * another draw or another point and not with a fixed colour, so the checks do not depend on how
 * the skins look.
 */
#include "app/ContextManager.h"
#include "image/MemoryImageFile.h"
#include "level/ContextPause.h"
#include "level/MiniMapProjection.h"
#include "level/OverlayHint.h"
#include "level/OverlayMiniMap.h"
#include "render/Renderable.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"
#include "support/LevelOverlayStage.h"

#include <vector>

namespace {

constexpr UColor SKY = 0xFF204060u;

class OverlayPixelsTest : public LevelOverlayTest {
  protected:
    // The back buffer's pixel at a point of the 800 by 480 view (origin at the centre, y up).
    uint32_t pixelAt(float x, float y) const {
        // One factor, taken from the widths, scales both axes. At factor 1 the point (-390, 230)
        // is pixel (10, 10), near the top left corner, as rows count down while y runs up.
        const RyxGraphics& graphics = *shell.engine().pRyxGraphics;
        const float scale = static_cast<float>(graphics.backBufferWidth) / RyxGraphics::FOV_WIDTH;
        return shell.graphics.pixel(static_cast<int>((400 + x) * scale), static_cast<int>((240 - y) * scale));
    }

    void draw(Context& overlay) {
        shell.engine().pRyxGraphics->clear();
        controller().clearColour = SKY;
        overlay.renderWrapper();
    }
};

} // namespace

TEST_F(OverlayPixelsTest, AHintShowsTheLevelAroundItsPanel) {
    OverlayHint hint;
    hint.local_setHint(u"Title", u"Some words", nullptr, -1);
    draw(hint);
    EXPECT_EQ(pixelAt(-390, 230), SKY);
    EXPECT_NE(pixelAt(0, 0), SKY);
}

TEST_F(OverlayPixelsTest, ThePauseMenuDrawsThePointerLayerOverItself) {
    ContextPause pause;
    auto* marker = new Renderable;
    marker->setSkin(FIND_RESOURCE(Skin, u"minimapBackground:0"));
    marker->setPosition(0, 150, 0);
    global->contextManager->pPointerLayer->addChild(marker);
    draw(pause);
    const uint32_t withMarker = pixelAt(0, 150);
    // The marker has to go before the second draw, so that a changed pixel can come only from the
    // pointer layer.
    marker->destroy();
    draw(pause);
    EXPECT_NE(pixelAt(0, 150), withMarker);
}

TEST_F(OverlayPixelsTest, TheMapShowsOnlyTheExploredQuadrantOfItsPicture) {
    MemoryImageFile picture(256, 192);
    const UColor quadrants[2][2] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFF00u}};
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 256; ++x) {
            picture.pixel(x, y) = quadrants[y / 96][x / 128];
        }
    }
    std::vector<uint8_t> revealed(256 * 192, 0);
    for (int row = 0; row < 96; ++row) {
        for (int column = 0; column < 128; ++column) {
            revealed[static_cast<size_t>(row * 256 + column)] = 1;
        }
    }
    ensureFrames(u"minimapIcons", 4);
    OverlayMiniMap map;
    OverlayMiniMap::Content content;
    content.santa = V3(-4000, 4800, 0);
    map.buildFrom(&picture, revealed, MiniMapProjection{-4000, 4800, 4000, 0}, content);
    // Has the same content but no picture, so whatever the icons draw is the same in both maps and
    // cancels out.
    OverlayMiniMap background;
    background.buildFrom(nullptr, revealed, MiniMapProjection{-4000, 4800, 4000, 0}, content);
    OverlayMiniMap whole;
    whole.buildFrom(&picture, std::vector<uint8_t>(256 * 192, 1), MiniMapProjection{-4000, 4800, 4000, 0},
                    content);
    // In the order top left, top right, bottom left, bottom right. Only the first lies in the 128
    // by 96 cells marked as revealed.
    const V3 centres[4] = {V3(-64, 40, 0), V3(64, 48, 0), V3(-64, -48, 0), V3(64, -40, 0)};
    const auto sample = [&](Context& overlay) {
        draw(overlay);
        std::vector<uint32_t> pixels;
        for (const V3& centre : centres) {
            pixels.push_back(pixelAt(centre.x, centre.y));
        }
        return pixels;
    };
    const std::vector<uint32_t> bare = sample(background);
    const std::vector<uint32_t> all = sample(whole);
    const std::vector<uint32_t> shown = sample(map);
    // The quadrants must differ on screen, or a map showing the wrong part of the picture would
    // pass as well.
    EXPECT_NE(all[0], all[1]);
    EXPECT_NE(all[0], all[2]);
    EXPECT_EQ(shown[0], all[0]);
    EXPECT_NE(shown[0], bare[0]);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(shown[i], bare[i]) << i;
    }
}
