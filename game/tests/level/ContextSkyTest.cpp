#include "support/LayerTest.h"

#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/ContextSky.h"
#include "level/WaypointCamera.h"
#include "render/Renderable.h"
#include "render/Skin.h"

namespace {

constexpr uint32_t GREY = 0xFF404040u;

class ContextSkyTest : public LayerTest {
  protected:
    // Clears the frame to grey, renders the sky and counts the sprites it drew.
    int render(ContextSky& sky) const {
        graphics.device().clear(0, nullptr, D3DCLEAR_TARGET, GREY, 1.0f, 0);
        const int before = graphics.engine->stats.renderablesConsidered;
        sky.render();
        return graphics.engine->stats.renderablesConsidered - before;
    }

    uint32_t centre() const { return graphics.pixel(200, 120); }
};

TEST_F(ContextSkyTest, DrawsTheSkyPictureOnAStillCamera) {
    ContextSky& sky = makeSky();
    ASSERT_EQ(sky.countChildren(), 1);
    EXPECT_EQ(sky.firstChild, sky.skySprite);
    EXPECT_NE(dynamic_cast<WaypointCamera*>(sky.pCamera.get()), nullptr);
    EXPECT_EQ(render(sky), 1);
    EXPECT_EQ(sky.skySprite->pSkin, FIND_RESOURCE(Skin, u"sky:0"));
    EXPECT_EQ(sky.skySprite->position, V3(0, 0, 0));
}

TEST_F(ContextSkyTest, ClearsToDarkBlueWhileEditingAndToBlackOnShiftF9) {
    ContextSky& sky = makeSky();
    stage->enterEditMode();
    EXPECT_EQ(render(sky), 0);
    EXPECT_EQ(centre(), ContextSky::EDITING_BLUE);
    input().keys[ContextSky::RIGHT_SHIFT] = RyxInput::DOWN_BIT;
    input().previousKeys[ContextSky::RIGHT_SHIFT] = RyxInput::DOWN_BIT;
    input().keys[ContextSky::F9] = RyxInput::DOWN_BIT;
    EXPECT_EQ(render(sky), 0);
    EXPECT_EQ(centre(), ContextSky::BLACK);
    input().previousKeys[ContextSky::F9] = RyxInput::DOWN_BIT;
    EXPECT_EQ(render(sky), 0);
    EXPECT_EQ(centre(), ContextSky::EDITING_BLUE) << "only in the frame F9 goes down";
}

} // namespace
